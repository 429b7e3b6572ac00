#!/usr/bin/env bash
# tockel.exe on a real X desktop under Wine: the window at its stored place and
# size, see-through and click-through on yellow, its opacity, no taskbar
# button, "]", "z" and "o" (written to the registry a moment later), the tray
# icon with the time as its hint, the font file during the run, and Escape
# saving the nine values that the next start restores.
source "$(dirname "$0")/lib.sh"
SOURCE=$(realpath "$(dirname "$0")/../..")

start_x
for v in version:110 width:250 height:250 top:200 left:300 AlphaBlendValue:150 timecolor:1 ShowTime:0 ontop:0; do
  wine reg add "$KEY" /v "${v%%:*}" /t REG_DWORD /d "${v#*:}" /f >/dev/null 2>&1 || fail "reg add $v"
done
icons_before=$(tray_icons | wc -l)
! font_listed || fail "the pixel font is listed before the clock runs"
start_tockel
wait_for 5 geometry_is "$CLOCK" 300 200 250 250 || fail "stored place and size: ${WIDTH}x$HEIGHT at ($X, $Y)"
pass "the window comes up at its stored place and size"

cmp -s "$FONT" "$SOURCE/resources/commie.ttf" || fail "no font file equal to the resource in $TEMP_DIR"
wait_for 10 font_listed || fail "the pixel font is not registered while the clock runs"
pass "the font file lies in the user's temporary directory and is registered while the clock runs"

wait_for 5 bash -c "xprop -id $CLOCK _NET_WM_STATE | grep -q _NET_WM_STATE_SKIP_TASKBAR" ||
  fail "a taskbar button: $(prop "$CLOCK" _NET_WM_STATE)"
pass "no taskbar button"

opacity_is() { xprop -id "$(clock_window)" _NET_WM_WINDOW_OPACITY | grep -q "= $(($1 * 0x01010101))\$"; }
wait_for 5 opacity_is 150 || fail "opacity: $(prop "$CLOCK" _NET_WM_WINDOW_OPACITY)"
pass "opacity 150"

# The face's yellow, right of the C's cut, and its blue ring, left.
yellow_x=$((300 + 225)) yellow_y=$((200 + 25))
blue_x=$((300 + 25)) blue_y=$((200 + 125))
[ "$(window_under "$blue_x" "$blue_y")" = "$CLOCK" ] || fail "the blue ring is not the clock's"
under=$(window_under "$yellow_x" "$yellow_y")
[ "$under" != "$CLOCK" ] || fail "a yellow pixel takes the mouse"
xdotool mousemove 5 5
[ "$(pixel "$yellow_x" "$yellow_y")" = "$(pixel $((300 + 270)) "$yellow_y")" ] ||
  fail "yellow is not see-through: $(pixel "$yellow_x" "$yellow_y") beside $(pixel $((300 + 270)) "$yellow_y")"
pass "yellow is see-through and click-through, the logo is not"

clock_keys bracketright
wait_for 5 geometry_is "$(clock_window)" 300 200 275 275 || fail "after ]: ${WIDTH}x$HEIGHT at ($X, $Y)"
clock_keys z
wait_for 5 opacity_is 145 || fail "after z: $(prop "$CLOCK" _NET_WM_WINDOW_OPACITY)"
above() { xprop -id "$(clock_window)" _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE; }
clock_keys o
wait_for 5 above || fail "after o: not on top: $(prop "$CLOCK" _NET_WM_STATE)"
clock_keys o
wait_for 5 bash -c "! xprop -id \$(xdotool search --onlyvisible --name '^tockelFORM\$' | tail -n 1) _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE" ||
  fail "after o o: still on top"
clock_keys o
wait_for 5 above || fail "after o o o: not on top"
pass "] makes it 275 x 275, z dims it to 145, o puts it on top and takes it off"

# The changes reach the registry a moment after the last key, before any
# close: a clock that dies now has lost nothing.
saved_while_running() { [ "$(reg_value width)" = "REG_DWORD 0x113" ] && [ "$(reg_value ontop)" = "REG_DWORD 0x1" ]; }
wait_for 15 saved_while_running || fail "not saved while running: width '$(reg_value width)', ontop '$(reg_value ontop)'"
pass "the changes reach the registry while the clock runs"

[ "$(tray_icons | wc -l)" -gt "$icons_before" ] || fail "no icon docked in the tray"
hint_is_the_time() {
  local hint now before
  hint=$(xdotool search --name '^[0-9][0-9]:[0-9][0-9]$' getwindowname 2>/dev/null | head -n 1)
  now=$(date +%H:%M) before=$(date -d '1 minute ago' +%H:%M)
  [ "$hint" = "$now" ] || [ "$hint" = "$before" ]
}
wait_for 5 hint_is_the_time || fail "the tray hint does not read the time"
pass "the tray icon is docked, its hint reads the time"

stop_tockel
[ ! -e "$FONT" ] || fail "the font file is still there after Escape"
! font_listed || fail "the pixel font is still registered after Escape"
for v in width:275 height:275 left:300 top:200 alphablendvalue:145 ontop:1 version:110 timecolor:1 ShowTime:0; do
  got=$(reg_value "${v%%:*}")
  [ "${got%% *}" = REG_DWORD ] && [ $((${got#* })) -eq "${v#*:}" ] || fail "${v%%:*} saved as '$got', not ${v#*:}"
done
pass "Escape unregistered and removed the font file and saved the nine values as REG_DWORD"

start_tockel
wait_for 5 geometry_is "$CLOCK" 300 200 275 275 || fail "restart: ${WIDTH}x$HEIGHT at ($X, $Y)"
wait_for 5 opacity_is 145 || fail "restart opacity: $(prop "$CLOCK" _NET_WM_WINDOW_OPACITY)"
wait_for 5 above || fail "restart: not on top"
pass "the next start restores size, place, opacity and stay-on-top"
stop_tockel
wait_for 5 bash -c "[ \$(xwininfo -root -tree | grep -c YXTrayEmbedder) -le $icons_before ]" || true
