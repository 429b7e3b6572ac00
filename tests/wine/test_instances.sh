#!/usr/bin/env bash
# tockel.exe's starts and closes that go wrong or come twice, under Wine: a
# second start ends at once with status 0 and brings the running clock over
# its help window; a close that cannot save says why and keeps the clock,
# and a second close ends it all the same; a font file that cannot be
# written is reported and the clock still comes up.
source "$(dirname "$0")/lib.sh"
VOLATILE_KEY=(timeout 20 wine "$HELPERS/volatile_key.exe")

start_x
# The clock's ring lies over the help window's text area once that shows.
store_place 480 460 239
start_tockel
FIRST=$TOCKEL_PID
ring_x=$((480 + 12)) ring_y=$((460 + 120))
on_top_is() { [ "$(window_under $ring_x $ring_y)" = "$($1)" ]; }
show_help
geometry "$(help_window)"
xdotool mousemove $((X + 300)) $((Y + 150)) click 1
wait_for 5 on_top_is help_window || fail "the help window is not over the clock"

status=0
timeout 20 wine "$TOCKEL" >>"$_tmp/tockel.log" 2>&1 || status=$?
[ "$status" -eq 0 ] || fail "the second start ended with status $status"
wait_for 5 on_top_is clock_window || fail "the second start left the clock under the help window"
[ "$(xdotool search --onlyvisible --name '^tockelFORM$' | wc -l)" -eq 1 ] || fail "more than one clock window"
kill -0 "$FIRST" || fail "the first clock ended"
pass "a second start ends with status 0 and brings the running clock over its help window"
clock_keys Escape Escape
await_exit "after Escape, Escape"

# quit_from_menu: "Quit" from the clock's menu (the mouse reaches the clock
# whichever window is active; keys do not).
quit_from_menu() {
  geometry "$(clock_window)"
  xdotool mousemove $((X + WIDTH * 12 / 239)) $((Y + HEIGHT / 2)) click 3
  wait_for 5 popup_menu || fail "no menu after a right click on the clock"
  click_menu_item 3 4
}

# A lasting key cannot be made below a volatile one: the save fails.
wine reg delete 'HKCU\Software\Quolmi' /f >/dev/null 2>&1 || fail "reg delete"
"${VOLATILE_KEY[@]}" 'Software\Quolmi' || fail "could not make a volatile key"
start_tockel
quit_from_menu
expect_box "Failed to create key Software\\Quolmi\\Tockel."
sleep 0.5 # an end that must not come: give it time
kill -0 "$TOCKEL_PID" || fail "the clock ended although it could not save"
pass "a close that cannot save says \"Failed to create key ...\" and the clock stays"
quit_from_menu
expect_box "Failed to create key Software\\Quolmi\\Tockel."
await_exit "after the second close"
pass "the second close says it again and ends the clock"

# A directory where the font file goes: the file cannot be written.
mkdir -p "$FONT"
start_tockel_past_box "Cannot create file \""
! font_listed || fail "the pixel font is registered although its file could not be written"
pass "a font file that cannot be written gives \"Cannot create file ...\" and the clock comes up without the font"
