#!/usr/bin/env bash
# The tray icon: it sits in icewm's tray, shows a tooltip, a single left click
# raises the clock (once the double-click time has passed), a double-click
# does nothing, and a right click opens the menu.
source "$(dirname "$0")/lib.sh"

start_x
start_tockel
wait_for 5 tray_icon || fail "no icon of the clock in the tray"
geometry "$(tray_icon)"
tx=$((X + WIDTH / 2)) ty=$((Y + HEIGHT / 2))
pass "tray icon embedded at ($X, $Y), ${WIDTH}x$HEIGHT"

# The hint: hovering shows a tooltip window of the program that reads the
# time as "hh:nn" (the program titles each tooltip window with its text).
tooltip() {
  local id
  for id in $(search_windows --onlyvisible --pid "$TOCKEL_PID"); do
    if xprop -id "$id" _NET_WM_WINDOW_TYPE | grep -q _NET_WM_WINDOW_TYPE_TOOLTIP; then
      echo "$id"
      return 0
    fi
  done
  return 1
}
# Digits only: the separator is the locale's.
before=$(date +%H%M)
xdotool mousemove $((tx - 1)) $ty sleep 0.1 mousemove $tx $ty
wait_for 8 tooltip || fail "no tooltip over the tray icon"
tip_says() { xprop -id "$(tooltip)" WM_NAME | sed -n 's/^WM_NAME([A-Z_0-9]*) = "\(.*\)"$/\1/p'; }
reads_the_time() {
  local t
  t=$(tip_says)
  [ "${#t}" = 5 ] && { [ "${t//[^0-9]/}" = "$before" ] || [ "${t//[^0-9]/}" = "$(date +%H%M)" ]; }
}
wait_for 5 reads_the_time || fail "the tooltip reads '$(tip_says)', not the time ($before)"
pass "hovering the tray icon shows a tooltip that reads the time: $(tip_says)"
xdotool mousemove 640 300

# An ordinary window over the clock.
xmessage -geometry 300x300+380+240 "over the clock" 2>/dev/null &
_started+=($!)
xmessage_window() { search_windows --onlyvisible --class '^Xmessage$' | head -n 1; }
wait_for 5 xmessage_window || fail "xmessage did not start"
cover=$(xmessage_window)
wait_for 5 stacking_above "$cover" "$CLOCK" || fail "xmessage is not above the clock"

# A double-click is no click: the clock stays below.
xdotool mousemove $tx $ty click --repeat 2 --delay 60 1
sleep 1 # longer than the double-click time, after which a click would act
stacking_above "$cover" "$CLOCK" || fail "a double-click on the tray icon raised the clock"
pass "double-click on the tray icon does nothing"

# A single left click raises the clock over the other window.
xdotool mousemove $tx $ty click 1
wait_for 5 stacking_above "$CLOCK" "$cover" || fail "a left click on the tray icon did not raise the clock"
pass "left click on the tray icon raises the clock"

# Right click: the menu, without raising the clock.
xdotool windowraise "$cover"
wait_for 5 stacking_above "$cover" "$CLOCK" || fail "could not raise xmessage again"
xdotool mousemove $tx $ty click 3
wait_for 5 popup_menu || fail "no menu after a right click on the tray icon"
sleep 1 # past the double-click time
stacking_above "$cover" "$CLOCK" || fail "a right click on the tray icon raised the clock"
xdotool key Escape
menu_closed() { ! popup_menu >/dev/null; }
wait_for 5 menu_closed || fail "Escape did not close the menu"
pass "right click on the tray icon opens the menu"
