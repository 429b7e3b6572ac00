#!/usr/bin/env bash
# The tray icon of tockel.exe under Wine: a double-click does nothing, a
# single left click brings the clock up over the help window on the screen
# (after the double-click time), a right click opens the clock's menu without
# raising it, and its items act: "Help" shows the help window, "Find lost
# clock" puts the clock at (10, 10).
source "$(dirname "$0")/lib.sh"

start_x
# The clock's ring lies over the help window's text area once that shows
# (centred on the 1280 x 1024 screen: 340 x 294 at (470, 365)).
store_place 480 460 239
icons_before=$(tray_icons)
start_tockel
our_icon() { comm -13 <(echo "$icons_before" | sort) <(tray_icons | sort) | head -n 1 | grep .; }
wait_for 10 our_icon || fail "no icon of the clock in the tray"
geometry "$(our_icon)"
tx=$((X + WIDTH / 2)) ty=$((Y + HEIGHT / 2))
ring_x=$((480 + 12)) ring_y=$((460 + 120))

# on_top_is FIND: the window that FIND names is the one under the ring.
on_top_is() { [ "$(window_under $ring_x $ring_y)" = "$($1)" ]; }
# The user has been at both windows: Wine hands an activated window over to
# the window manager, whose stacking a raise must then go through.
xdotool mousemove $ring_x $ring_y click 1
show_help
geometry "$(help_window)"
xdotool mousemove $((X + 300)) $((Y + 150)) click 1
wait_for 5 on_top_is help_window || fail "the help window is not over the clock"

xdotool mousemove $tx $ty click --repeat 2 --delay 80 1
sleep 1 # longer than the double-click time, after which a click would act
on_top_is help_window || fail "a double-click on the tray icon raised the clock"
pass "a double-click on the tray icon does nothing"

xdotool mousemove $tx $ty click 1
wait_for 5 on_top_is clock_window || fail "a left click on the tray icon left the clock under the help window"
pass "a left click on the tray icon brings the clock over the help window"

# Escape hides the help window; "Help" from the tray's menu shows it again,
# over the clock, which the right click does not raise.
clock_keys Escape
wait_for 5 bash -c "! xdotool search --onlyvisible --name '^Form2\$' | grep -q ." || fail "Escape did not hide the help window"
xdotool mousemove $tx $ty click 3
wait_for 5 popup_menu || fail "no menu after a right click on the tray icon"
click_menu_item 1 4
wait_for 5 help_window || fail "the tray menu's Help did not show the help window"
wait_for 5 on_top_is help_window || fail "the help window did not come over the clock"
xdotool mousemove $tx $ty click 3
wait_for 5 popup_menu || fail "no second menu after a right click on the tray icon"
sleep 1 # past the double-click time
on_top_is help_window || fail "a right click on the tray icon raised the clock"
click_menu_item 4 4
wait_for 5 geometry_is "$(clock_window)" 10 10 239 239 || fail "the tray menu's Find lost clock: ${WIDTH}x$HEIGHT at ($X, $Y)"
pass "the tray's right click opens the menu without raising the clock; Help and Find lost clock act"

# Keys go to the active window: the menu left none of ours active.
xdotool mousemove $((10 + 12)) $((10 + 120)) click 1
clock_keys Escape
wait_for 5 bash -c "! xdotool search --onlyvisible --name '^Form2\$' | grep -q ." || fail "Escape did not hide the help window"
stop_tockel
