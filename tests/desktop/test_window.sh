#!/usr/bin/env bash
# The clock window on a real X desktop: its first place and size, no taskbar
# button, translucency through the compositor, and the key commands that
# change size, opacity and stay-on-top on the live window.
source "$(dirname "$0")/lib.sh"

start_x
start_tockel

# The stored layout, squared by the resize rule.
wait_for 5 geometry_is "$CLOCK" 386 246 239 239 ||
  fail "first start: expected 239x239 at (386, 246), got ${WIDTH}x$HEIGHT at ($X, $Y)"
pass "first start at (386, 246), 239 x 239"

# No taskbar button: the state asks for none, and icewm's task pane (which
# does show a button for an ordinary window, see below) has none.
state=$(prop "$CLOCK" _NET_WM_STATE)
[[ $state == *_NET_WM_STATE_SKIP_TASKBAR* && $state == *_NET_WM_STATE_SKIP_PAGER* ]] ||
  fail "skip states missing: $state"
task_buttons() {
  local pane
  pane=$(xwininfo -root -tree | sed -n 's/^ *\(0x[0-9a-f]*\) "TaskPane".*/\1/p')
  xwininfo -id "$pane" -children | sed -n 's/^ *\([0-9]*\) child.*/\1/p' | grep . || echo 0
}
task_buttons_are() { [ "$(task_buttons)" -eq "$1" ]; }
task_buttons_are 0 || fail "the clock has a taskbar button"
xmessage -geometry +20+700 "an ordinary window" 2>/dev/null &
_started+=($!)
wait_for 5 task_buttons_are 1 ||
  fail "control: an ordinary window got no taskbar button, so the check proves nothing"
# By now the window manager has long finished with the clock.
task_buttons_are 1 || fail "the clock got a taskbar button later"
pass "no taskbar button"

# Opacity 150 as the window property Qt writes (value x 0x01010101), and as
# the compositor blends it: the blue of the logo over the desktop's colour.
opacity_is() { prop "$CLOCK" _NET_WM_WINDOW_OPACITY | grep -q "= $1\$"; }
wait_for 5 opacity_is $((150 * 0x01010101)) || fail "opacity: $(prop "$CLOCK" _NET_WM_WINDOW_OPACITY)"
read -r br bg bb <<<"$(pixel 300 150)"
blend() { echo $(((($1 * $3 + $2 * (255 - $3)) * 2 + 255) / 510)); }
near() { [ $(($1 - $2)) -le 3 ] && [ $(($2 - $1)) -le 3 ]; }
blended_is() {
  local r g b
  read -r r g b <<<"$(pixel $((386 + 12)) $((246 + 120)))"
  near "$r" "$(blend 0 "$br" "$1")" && near "$g" "$(blend 0 "$bg" "$1")" && near "$b" "$(blend 255 "$bb" "$1")"
}
wait_for 5 blended_is 150 || fail "logo pixel $(pixel 398 366) is not blue at 150/255 over $br $bg $bb"
pass "opacity 150 on the window and on the screen"

# Size: "]" makes 239 x 1.1 = 262.9 -> 263, "[" then 263 x 0.9 = 236.7 -> 237.
type_keys "$CLOCK" bracketright
wait_for 5 geometry_is "$CLOCK" 386 246 263 263 || fail "after ]: ${WIDTH}x$HEIGHT at ($X, $Y)"
type_keys "$CLOCK" bracketleft
wait_for 5 geometry_is "$CLOCK" 386 246 237 237 || fail "after [: ${WIDTH}x$HEIGHT at ($X, $Y)"
pass "] and [ resize the window"

# Dimmer: 150 - 5 = 145, written to the live window and blended at once.
type_keys "$CLOCK" z
wait_for 5 opacity_is $((145 * 0x01010101)) || fail "after z: $(prop "$CLOCK" _NET_WM_WINDOW_OPACITY)"
wait_for 5 blended_is 145 || fail "after z the screen still shows $(pixel 398 366)"
pass "z dims the window to 145"

# Stay on top switches on the same window: nothing is re-created, and the
# skip-taskbar state survives.
type_keys "$CLOCK" o
wait_for 5 bash -c "xprop -id $CLOCK _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE" ||
  fail "after o: $(prop "$CLOCK" _NET_WM_STATE)"
[ "$(clock_window)" = "$CLOCK" ] || fail "the window was re-created"
[[ $(prop "$CLOCK" _NET_WM_STATE) == *_NET_WM_STATE_SKIP_TASKBAR* ]] || fail "skip-taskbar lost after o"
type_keys "$CLOCK" o
wait_for 5 bash -c "! xprop -id $CLOCK _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE" ||
  fail "after the second o: $(prop "$CLOCK" _NET_WM_STATE)"
pass "o switches stay-on-top on the live window"

# The help window keeps no taskbar button either, also when shown again after
# a hide (the window manager forgets the states of a withdrawn window).
help_has_no_button() {
  local id
  id=$(help_window) && [[ $(prop "$id" _NET_WM_STATE) == *_NET_WM_STATE_SKIP_TASKBAR* ]] && task_buttons_are 1
}
for round in first second; do
  type_keys "$CLOCK" h
  wait_for 5 help_window || fail "h showed no help window ($round time)"
  wait_for 5 help_has_no_button || fail "the help window has a taskbar button ($round time)"
  sleep 0.5 # the window manager may still be placing it
  help_has_no_button || fail "the help window got a taskbar button ($round time)"
  type_keys "$CLOCK" Escape
  wait_for 5 bash -c "! xdotool search --onlyvisible --class '^TForm2$' >/dev/null 2>&1" ||
    fail "Escape did not hide the help window"
done
pass "the help window has no taskbar button, shown twice"
