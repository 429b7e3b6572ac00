#!/usr/bin/env bash
# Changes are saved soon after they are made, not only at the close: after
# "c c t ]" the settings file holds them within a few seconds, so an X server
# that dies under the clock (a crash, a logout that takes the display down
# first) costs nothing, and the next start comes back as the user left it.
source "$(dirname "$0")/lib.sh"

start_x
XVFB_PID=${_started[0]}
start_tockel
type_keys "$CLOCK" c c t bracketright
wait_for 5 geometry_is "$CLOCK" 386 246 263 263 || fail "after ]: ${WIDTH}x$HEIGHT at ($X, $Y)"

saved() { grep -qix timecolor=3 "$SETTINGS" && grep -qix showtime=1 "$SETTINGS" && grep -qix width=263 "$SETTINGS"; }
wait_for 10 saved || fail "the changes were not saved while the clock ran: $(cat "$SETTINGS" 2>&1)"
[ "$(grep -ci '^width=' "$SETTINGS")" -eq 1 ] || fail "width saved more than once: $(cat "$SETTINGS")"
pass "the changes reached the settings file while the clock ran"

kill -KILL "$XVFB_PID"
wait_for 10 _gone "$TOCKEL_PID" || fail "the clock outlived its X server"
pass "the clock ended with its X server"

start_x
start_tockel
wait_for 5 geometry_is "$CLOCK" 386 246 263 263 || fail "next start: ${WIDTH}x$HEIGHT at ($X, $Y)"
stop_tockel
for kv in timecolor=3 showtime=1 width=263; do
  grep -qix "$kv" "$SETTINGS" || fail "the next start did not keep $kv: $(cat "$SETTINGS")"
done
pass "the next start came back 263 wide with time colour 3 and the time shown"
