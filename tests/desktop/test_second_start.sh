#!/usr/bin/env bash
# One clock per session: a second start brings the running clock to the
# front and ends with status 0, leaving one clock and one tray icon; a clock
# that was killed leaves nothing behind that blocks the next start.
source "$(dirname "$0")/lib.sh"

start_x
start_tockel
FIRST=$TOCKEL_PID
wait_for 5 tray_icon || fail "no tray icon"

xmessage -geometry 300x300+380+240 "over the clock" 2>/dev/null &
_started+=($!)
xmessage_window() { search_windows --onlyvisible --class '^Xmessage$' | head -n 1; }
wait_for 5 xmessage_window || fail "xmessage did not start"
cover=$(xmessage_window)
wait_for 5 stacking_above "$cover" "$CLOCK" || fail "xmessage is not above the clock"

status=0
timeout 10 "$TOCKEL" >>"$_tmp/tockel.log" 2>&1 || status=$?
[ "$status" -eq 0 ] || fail "the second start ended with status $status"
wait_for 5 stacking_above "$CLOCK" "$cover" || fail "the second start did not bring the clock to the front"
[ "$(search_windows --class '^tockelFORM$' | wc -l)" -eq 1 ] || fail "more than one clock window"
kill -0 "$FIRST" || fail "the first clock ended"
pass "a second start brings the first clock to the front and ends with status 0"

# A crash: the next start is not blocked.
kill -KILL "$FIRST"
wait "$FIRST" 2>/dev/null || true
for i in "${!_started[@]}"; do [ "${_started[i]}" = "$FIRST" ] && unset '_started[i]'; done
_started=("${_started[@]}")
_gone_clock() { ! clock_window >/dev/null; }
wait_for 5 _gone_clock || fail "the killed clock's window stays"
start_tockel
[ "$TOCKEL_PID" != "$FIRST" ] && kill -0 "$TOCKEL_PID" || fail "no clock after a crash"
pass "a start after a crash is not blocked"
stop_tockel
