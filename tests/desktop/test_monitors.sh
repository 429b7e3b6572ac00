#!/usr/bin/env bash
# Two monitors of uneven height: the primary one on the right, a shorter one
# on the left aligned to the bottom, so the screen's (10, 10) lies on
# neither. The help window opens centred on the clock's monitor; "Find lost
# clock" puts the clock wholly on the primary monitor, ten pixels in from its
# corner; when the monitor under the clock goes, the clock and the help
# window come over to the primary monitor, and that place is saved.
source "$(dirname "$0")/lib.sh"

# The clock on the left monitor.
mkdir -p "$(dirname "$SETTINGS")"
printf '[Tockel]\nversion=110\nwidth=239\nheight=239\nleft=100\ntop=700\nAlphaBlendValue=150\ntimecolor=1\nShowTime=0\nontop=0\n' >"$SETTINGS"

start_xvfb 2560x1024x24 +xinerama
xrandr --setmonitor R 1280/338x1024/270+1280+0 screen >/dev/null
xrandr --setmonitor L 1280/338x600/160+0+424 none >/dev/null
# No monitor is marked primary: the first listed counts as primary.
xrandr --listmonitors | grep -q '^ 0: [+*]*R ' || fail "R is not the first monitor: $(xrandr --listmonitors)"
start_wm
start_tockel
wait_for 5 geometry_is "$CLOCK" 100 700 239 239 || fail "clock at ($X, $Y) ${WIDTH}x$HEIGHT, not on the left monitor"

type_keys "$CLOCK" h
wait_for 5 help_window_made || fail "no help window"
HELP=$(help_window_made)
wait_for 5 _viewable "$HELP" || fail "h did not show the help window"
# 340 x 294 centred on the left monitor, 1280 x 600 at (0, 424).
wait_for 5 geometry_is "$HELP" 470 577 340 294 || fail "help window at ($X, $Y), not centred on the left monitor"
pass "the help window opens centred on the clock's monitor"

# wholly_on_right ID: the window lies wholly on the right monitor.
wholly_on_right() {
  geometry "$1"
  [ "$X" -ge 1280 ] && [ $((X + WIDTH)) -le 2560 ] && [ "$Y" -ge 0 ] && [ $((Y + HEIGHT)) -le 1024 ]
}

# "Find lost clock", the fourth item of the menu at a logo pixel.
geometry "$CLOCK"
xdotool mousemove $((X + 12)) $((Y + 120)) click 3
wait_for 5 popup_menu || fail "no menu after a right click"
xdotool key Down Down Down Down Return
wait_for 5 geometry_is "$CLOCK" 1290 10 239 239 || fail "Find lost clock: ${WIDTH}x$HEIGHT at ($X, $Y)"
wholly_on_right "$CLOCK" || fail "the found clock is not wholly on the primary monitor"
[ "$(window_under $((1290 + 12)) $((10 + 120)))" = "$CLOCK" ] || fail "the found clock's logo is not under the pointer"
pass "Find lost clock puts the clock wholly on the primary monitor at (1290, 10)"

# The user takes the clock back to the left monitor; then that monitor goes.
xdotool windowmove "$CLOCK" 100 700
wait_for 5 geometry_is "$CLOCK" 100 700 239 239 || fail "the clock did not move back: at ($X, $Y)"
xrandr --delmonitor L >/dev/null
wait_for 10 geometry_is "$CLOCK" 1290 10 239 239 || fail "the clock stayed on the unplugged monitor: at ($X, $Y)"
wait_for 5 geometry_is "$HELP" $((1280 + 470)) 365 340 294 || fail "the help window stayed on the unplugged monitor: at ($X, $Y)"
pass "when its monitor goes, the clock and the help window come to the primary monitor"

type_keys "$CLOCK" Escape
wait_for 5 bash -c "! xwininfo -id $HELP | grep -q IsViewable" || fail "Escape did not hide the help window"
stop_tockel
grep -qx 'left=1290' "$SETTINGS" && grep -qx 'top=10' "$SETTINGS" || fail "the new place was not saved: $(cat "$SETTINGS")"
pass "the place on the primary monitor is saved"
