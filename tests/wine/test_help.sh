#!/usr/bin/env bash
# The help window of tockel.exe under Wine: "h" shows it centred, without a
# taskbar button, with the pixels that tockel-render.exe draws for it; the
# clock's keys typed into it act on the clock; "W" makes its logo ripple and
# "W" again freezes it; the "Quit" of its menu closes the clock, which saves;
# Escape there hides it and leaves the clock running.
source "$(dirname "$0")/lib.sh"
RENDER=$(dirname "$TOCKEL")/tockel-render.exe
SAME_PIXELS=$(dirname "$0")/../desktop/same_pixels.py
[ -f "$RENDER" ] || fail "no $RENDER: build the target tockel-render"

start_x
store_place 10 10 239
start_tockel
wait_for 5 geometry_is "$CLOCK" 10 10 239 239 || fail "clock at ($X, $Y) ${WIDTH}x$HEIGHT"
hidden() { ! help_window; }
hidden || fail "the help window is shown before it is asked for"

show_help
# 340 x 294 centred on the 1280 x 1024 screen.
wait_for 5 geometry_is "$(help_window)" 470 365 340 294 || fail "help window at ($X, $Y) ${WIDTH}x$HEIGHT"
wait_for 5 bash -c "xprop -id $(help_window) _NET_WM_STATE | grep -q _NET_WM_STATE_SKIP_TASKBAR" ||
  fail "the help window has a taskbar button"
pass "h shows the help window centred, without a taskbar button"

# Its pixels on the screen are tockel-render.exe's, key colour cut out.
wine "$RENDER" --window help --out "$(winepath -w "$_tmp/help.bmp")" >/dev/null 2>&1 || fail "tockel-render.exe failed"
convert "$_tmp/help.bmp" -depth 8 "rgb:$_tmp/help.rgb"
xdotool mousemove 1200 50
shown_as_rendered() {
  import -silent -window root -crop 340x294+470+365 -depth 8 "rgb:$_tmp/screen.rgb" 2>/dev/null &&
    python3 "$SAME_PIXELS" --screen "$_tmp/screen.rgb" 340 294 "$_tmp/help.rgb" >"$_tmp/same.log"
}
wait_for 10 shown_as_rendered || fail "the help window's pixels are not the rendered ones: $(cat "$_tmp/same.log")"
pass "the help window shows tockel-render.exe's pixels, its yellow see-through"

# help_keys KEYS...: typed into the help window after a click on its text
# area has made it the active window, which Wine gives the keys to.
help_keys() {
  xdotool mousemove $((470 + 100)) $((365 + 150)) click 1
  sleep 0.2 # the activation follows the click's release
  xdotool key --window "$(help_window)" --delay 60 "$@"
  # A key that hides the window (Escape) loses its release with it.
  local key
  for key in "$@"; do xdotool keyup "$key"; done
}
opacity_is() { xprop -id "$(clock_window)" _NET_WM_WINDOW_OPACITY | grep -q "= $(($1 * 0x01010101))\$"; }
above() { xprop -id "$(clock_window)" _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE; }
help_keys bracketright z o
wait_for 5 geometry_is "$(clock_window)" 10 10 263 263 || fail "] in the help window: clock ${WIDTH}x$HEIGHT at ($X, $Y)"
wait_for 5 opacity_is 245 || fail "z in the help window: $(prop "$(clock_window)" _NET_WM_WINDOW_OPACITY)"
wait_for 5 above || fail "o in the help window: the clock is not on top"
help_window >/dev/null || fail "the clock's keys hid the help window"
pass "], z and o in the help window make the clock 263 x 263, dim it to 245 and put it on top"

# The logo's area on the screen, as one checksum.
logo_sum() { import -silent -window root -crop 225x153+481+365 -depth 8 rgb:- 2>/dev/null | md5sum; }
changes() {
  local a
  a=$(logo_sum)
  sleep 0.2
  [ "$a" != "$(logo_sum)" ]
}
still() {
  local a
  a=$(logo_sum)
  sleep 0.3
  [ "$a" = "$(logo_sum)" ]
}
still || fail "the logo moves before W"
# With Shift pressed, as a user types it: Wine takes the case from the keys
# it has seen go down, not from the event's modifier bits.
help_keys shift+w
wait_for 5 changes || fail "the logo does not ripple after W"
help_keys shift+w
wait_for 5 still || fail "the logo still ripples after a second W"
pass "W ripples the logo and W again freezes it"

# Its menu: "Visit ...", then "Quit", which closes the clock; the clock saves.
xdotool mousemove $((470 + 100)) $((365 + 150)) click 3
wait_for 5 popup_menu || fail "no menu after a right click on the help window"
click_menu_item 2 2
await_exit "after the help window's Quit"
[ "$(reg_value width)" = "REG_DWORD 0x107" ] || fail "width after Quit: $(reg_value width)"
[ "$(reg_value ontop)" = "REG_DWORD 0x1" ] || fail "ontop after Quit: $(reg_value ontop)"
pass "the help window's Quit closes the clock, which saves what the help window's keys changed"

# Escape typed into the help window hides it and leaves the clock running.
start_tockel
show_help
help_keys Escape
wait_for 5 hidden || fail "Escape in the help window did not hide it"
sleep 0.5 # an end that must not come: give it time
kill -0 "$TOCKEL_PID" || fail "Escape in the help window ended the clock"
pass "Escape in the help window hides it and leaves the clock running"
