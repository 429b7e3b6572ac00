#!/usr/bin/env bash
# One clock per session: a second start brings the running clock to the
# front and ends with status 0, leaving one clock and one tray icon; beside a
# clock that does not answer it says so and ends with status 1, and that
# clock lives on; a clock that was killed leaves nothing behind that blocks
# the next start, and the next start replaces the font file it left. A
# display named on the command line that does not answer is one line.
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

# A clock that does not answer (stopped here; in life one still busy starting):
# the later start gives up in time, and the clock answers it when it can
# without ending.
kill -STOP "$FIRST"
status=0
timeout 30 "$TOCKEL" >"$_tmp/silent.out" 2>"$_tmp/silent.err" || status=$?
kill -CONT "$FIRST"
[ "$status" -eq 1 ] || fail "a start beside a stopped clock ended with status $status"
[ "$(wc -l <"$_tmp/silent.err")" -eq 1 ] &&
  grep -q '^Tockel: a clock already runs on this display but did not answer' "$_tmp/silent.err" ||
  fail "no word of the clock that did not answer: $(cat "$_tmp/silent.err")"
status=0
timeout 10 "$TOCKEL" >>"$_tmp/tockel.log" 2>&1 || status=$?
[ "$status" -eq 0 ] || fail "a start after the clock woke ended with status $status"
kill -0 "$FIRST" || fail "the first clock ended when it answered a start that had gone"
[ "$(search_windows --class '^tockelFORM$' | wc -l)" -eq 1 ] || fail "more than one clock window"
pass "a start beside a clock that does not answer says so, status 1; the clock lives on"

# Qt's -display and -platform, as DISPLAY and QT_QPA_PLATFORM: a display
# that does not answer, or a platform Qt cannot find, is one line, status 1.
while IFS='|' read -r args says; do
  status=0
  # shellcheck disable=SC2086
  "$TOCKEL" $args >/dev/null 2>"$_tmp/display.err" || status=$?
  [ "$status" -eq 1 ] && [ "$(wc -l <"$_tmp/display.err")" -eq 1 ] &&
    grep -q "$says" "$_tmp/display.err" ||
    fail "$args: status $status, $(cat "$_tmp/display.err")"
done <<'CASES'
-display :5999|cannot connect to the X display ":5999"
--display=:5999|cannot connect to the X display ":5999"
-platform bogus|^Tockel: .*no Qt platform plugin could be initialized
CASES
pass "-display naming a display that does not answer, -platform naming none: one line, status 1"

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

# What a killed clock leaves in the runtime directory (here a font file cut
# short) is replaced by the next start.
FONT="$XDG_RUNTIME_DIR/Commodore Pixeled.ttf"
kill -KILL "$TOCKEL_PID"
wait "$TOCKEL_PID" 2>/dev/null || true
_started=("${_started[@]/$TOCKEL_PID/}")
wait_for 5 _gone_clock || fail "the killed clock's window stays"
[ -s "$FONT" ] || fail "the killed clock left no font file"
printf 'half a font' >"$FONT"
start_tockel
[ "$(stat -c %s "$FONT")" -gt 1000 ] && [ "$(head -c 4 "$FONT" | od -An -tx1 | tr -d ' \n')" = 00010000 ] ||
  fail "the left font file was not replaced: $(head -c 40 "$FONT")"
pass "a font file left by a killed clock is replaced at the next start"
stop_tockel
