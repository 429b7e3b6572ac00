#!/usr/bin/env bash
# Without XDG_RUNTIME_DIR the clock makes a private directory of its own for
# its font file and says nothing about it; a later start still finds it; what
# a clock that was killed left there goes with the next start, and a close
# leaves nothing behind.
source "$(dirname "$0")/lib.sh"

unset XDG_RUNTIME_DIR
TMPDIR=$(mktemp -d "$_tmp/tmp.XXXXXX")
export TMPDIR
run_dirs() { find "$TMPDIR" -mindepth 1 -maxdepth 1 -name 'tockel-runtime-*' | sort; }

start_x
start_tockel
FIRST=$TOCKEL_PID
[ "$(run_dirs | wc -l)" -eq 1 ] || fail "not one directory of the run: $(run_dirs)"
died=$(run_dirs)
[ -s "$died/Commodore Pixeled.ttf" ] || fail "no font file in $died"
status=0
timeout 10 "$TOCKEL" >>"$_tmp/tockel.log" 2>&1 || status=$?
[ "$status" -eq 0 ] || fail "the second start ended with status $status"
[ "$(search_windows --class '^tockelFORM$' | wc -l)" -eq 1 ] || fail "more than one clock window"
pass "without XDG_RUNTIME_DIR, a second start finds the clock"

kill -KILL "$FIRST"
wait "$FIRST" 2>/dev/null || true
_started=("${_started[@]/$FIRST/}")
_gone_clock() { ! clock_window >/dev/null; }
wait_for 5 _gone_clock || fail "the killed clock's window stays"
start_tockel
[ ! -e "$died" ] || fail "the killed clock's directory is still there: $(ls -la "$died")"
[ "$(run_dirs | wc -l)" -eq 1 ] || fail "not one directory of the run: $(run_dirs)"
stop_tockel
[ -z "$(run_dirs)" ] || fail "the close left $(run_dirs)"
! grep -q 'XDG_RUNTIME_DIR' "$_tmp/tockel.log" || fail "a notice about XDG_RUNTIME_DIR: $(cat "$_tmp/tockel.log")"
pass "a killed clock's directory goes with the next start, a close leaves none, and nothing is said"
