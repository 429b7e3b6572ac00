#!/usr/bin/env bash
# The help window on a real desktop: "h" in the clock shows it centred on the
# screen; "W" makes its logo ripple (the logo's pixels change between two
# screenshots) and "W" again freezes it; the window manager's close hides it;
# Escape in the clock hides it first, and only a second Escape closes the clock.
source "$(dirname "$0")/lib.sh"

# The clock in the top-left corner, away from where the help window appears.
mkdir -p "$(dirname "$SETTINGS")"
printf '[Tockel]\nversion=110\nwidth=239\nheight=239\nleft=10\ntop=10\nAlphaBlendValue=150\ntimecolor=1\nShowTime=0\nontop=0\n' >"$SETTINGS"

start_x
start_tockel
wait_for 5 geometry_is "$CLOCK" 10 10 239 239 || fail "clock at ($X, $Y) ${WIDTH}x$HEIGHT"

wait_for 5 help_window_made || fail "no help window was created"
HELP=$(help_window_made)
! _viewable "$HELP" || fail "the help window is shown before it is asked for"

type_keys "$CLOCK" h
wait_for 5 _viewable "$HELP" || fail "h did not show the help window"
# 340 x 294 centred on the 1280 x 1024 screen.
wait_for 5 geometry_is "$HELP" 470 365 340 294 || fail "help window at ($X, $Y) ${WIDTH}x$HEIGHT"
[[ $(prop "$HELP" _NET_WM_STATE) == *_NET_WM_STATE_SKIP_TASKBAR* ]] || fail "the help window has a taskbar button"
pass "h shows the help window centred"

# The logo's area on the screen, as one checksum.
logo_sum() { import -silent -window root -crop 225x153+481+365 -depth 8 rgb:- 2>/dev/null | md5sum; }
logo_changes() {
  local a b
  a=$(logo_sum)
  sleep 0.2
  b=$(logo_sum)
  [ "$a" != "$b" ]
}
still=$(logo_sum)
sleep 0.3
[ "$(logo_sum)" = "$still" ] || fail "the logo moves before W"

type_keys "$HELP" W
wait_for 5 logo_changes || fail "the logo does not ripple after W"
type_keys "$HELP" W
# Once the last step has reached the screen, the picture holds still.
frozen() {
  local a b
  a=$(logo_sum)
  sleep 0.3
  b=$(logo_sum)
  [ "$a" = "$b" ]
}
wait_for 5 frozen || fail "the logo still ripples after a second W"
pass "W ripples the logo and W again freezes it"

# The window manager's close hides the help window, as Escape does.
type_keys "$HELP" alt+F4
wait_for 5 bash -c "! xwininfo -id $HELP | grep -q IsViewable" || fail "Alt+F4 did not hide the help window"
kill -0 "$TOCKEL_PID" || fail "Alt+F4 on the help window ended the clock"
pass "the window manager's close hides the help window"

type_keys "$CLOCK" h
wait_for 5 _viewable "$HELP" || fail "h did not show the help window again"
type_keys "$CLOCK" Escape
wait_for 5 bash -c "! xwininfo -id $HELP | grep -q IsViewable" || fail "Escape did not hide the help window"
kill -0 "$TOCKEL_PID" || fail "the first Escape ended the clock"
stop_tockel
pass "Escape hides the help window, a second Escape closes the clock"
