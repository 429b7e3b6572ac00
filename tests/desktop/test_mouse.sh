#!/usr/bin/env bash
# The mouse on the clock window: key-coloured pixels let clicks through to the
# window below, the logo takes them; dragging the logo moves the window; the
# right button opens the menu at the mouse, whose "Find lost clock" brings
# the window to (10, 10); a double-click opens the help window.
source "$(dirname "$0")/lib.sh"

start_x
# A window that reports its clicks, placed under the clock before it starts.
xev -geometry 300x300+350+200 -event button >"$_tmp/xev.log" 2>&1 &
_started+=($!)
xev_window() { search_windows --onlyvisible --name '^Event Tester$'; }
wait_for 5 xev_window || fail "xev did not start"
start_tockel
type_keys "$CLOCK" o # stay above xev whatever the clicks raise
geometry "$CLOCK"
[ "$X $Y $WIDTH" = "386 246 239" ] || fail "unexpected start: ${WIDTH} at ($X, $Y)"

# Points of the 239 x 239 face: on the blue "C", and in its yellow hole.
ring_x=$((X + 12)) ring_y=$((Y + 120))
hole_x=$((X + 60)) hole_y=$((Y + 120))

clicks() { grep -c '^ButtonPress' "$_tmp/xev.log" || true; }
[ "$(window_under $ring_x $ring_y)" = "$CLOCK" ] || fail "the logo pixel does not belong to the clock"
xdotool mousemove $ring_x $ring_y click 2
sleep 0.3 # a click that must not arrive: give it time to arrive
[ "$(clicks)" -eq 0 ] || fail "a click on the logo reached the window below"
xdotool mousemove $hole_x $hole_y click 2
clicks_are() { [ "$(clicks)" -eq "$1" ]; }
wait_for 5 clicks_are 1 || fail "a click on a yellow pixel did not reach the window below"
pass "yellow pixels let the click through, the logo takes it"

# Drag the logo by (+60, +40) in small steps. The move starts after a few
# pixels, and the window manager takes over from where the program last saw
# the pointer, so the window may trail it by the first steps (under load,
# Qt compresses the motion events).
xdotool mousemove $ring_x $ring_y mousedown 1
for i in $(seq 1 20); do
  xdotool mousemove $((ring_x + i * 3)) $((ring_y + i * 2))
  sleep 0.01
done
xdotool mouseup 1
dragged() {
  geometry "$CLOCK"
  [ $((X - 386 - 60)) -le 0 ] && [ $((X - 386 - 60)) -ge -12 ] &&
    [ $((Y - 246 - 40)) -le 0 ] && [ $((Y - 246 - 40)) -ge -8 ] && [ "$WIDTH" -eq 239 ]
}
wait_for 5 dragged || fail "drag by (60, 40): window at ($X, $Y)"
pass "dragging the logo moves the window to ($X, $Y)"

# Right click on the logo: the menu opens with its corner at the mouse; the
# fourth item is "Find lost clock".
mx=$((X + 12)) my=$((Y + 120))
xdotool mousemove $mx $my click 3
wait_for 5 popup_menu || fail "no menu after a right click"
menu=$(popup_menu)
geometry "$menu"
[ "$X $Y" = "$mx $my" ] || fail "menu at ($X, $Y), mouse at ($mx, $my)"
xdotool key Down Down Down Down Return
wait_for 5 geometry_is "$CLOCK" 10 10 239 239 || fail "Find lost clock: ${WIDTH}x$HEIGHT at ($X, $Y)"
pass "menu at the mouse; Find lost clock puts the window at (10, 10)"

# A double-click on the logo shows the help window.
help_window >/dev/null && fail "help window visible before the double-click"
xdotool mousemove $((10 + 12)) $((10 + 120)) click --repeat 2 --delay 60 1
wait_for 5 help_window || fail "no help window after a double-click"
pass "double-click shows the help window"
