#!/usr/bin/env bash
# A run's end and the next start: the pixel font file lives in the runtime
# directory while the clock runs; Escape removes it, writes the settings and
# ends the program; the next start comes back with the size, place, opacity
# and stay-on-top of the last run.
source "$(dirname "$0")/lib.sh"

FONT="$XDG_RUNTIME_DIR/Commodore Pixeled.ttf"

start_x
start_tockel
[ -s "$FONT" ] || fail "no font file in the runtime directory while running"
[ ! -e "$SETTINGS" ] || fail "settings written before the first close"

# Bigger (263), dimmer (145), on top, then "Find lost clock" from the menu.
type_keys "$CLOCK" bracketright z o
wait_for 5 geometry_is "$CLOCK" 386 246 263 263 || fail "after ]: ${WIDTH}x$HEIGHT at ($X, $Y)"
xdotool mousemove $((386 + 12)) $((246 + 131)) click 3
wait_for 5 popup_menu || fail "no menu after a right click"
xdotool key Down Down Down Down Return
wait_for 5 geometry_is "$CLOCK" 10 10 263 263 || fail "Find lost clock: ${WIDTH}x$HEIGHT at ($X, $Y)"

stop_tockel
[ ! -e "$FONT" ] || fail "the font file is still there after Escape"
[ -f "$SETTINGS" ] || fail "no settings file at $SETTINGS"
for kv in width=263 height=263 left=10 top=10 alphablendvalue=145 ontop=1; do
  grep -qix "$kv" "$SETTINGS" || fail "settings lack $kv: $(cat "$SETTINGS")"
done
pass "Escape removed the font file and saved the settings"

start_tockel
wait_for 5 geometry_is "$CLOCK" 10 10 263 263 || fail "second start: ${WIDTH}x$HEIGHT at ($X, $Y)"
wait_for 5 bash -c "xprop -id $CLOCK _NET_WM_WINDOW_OPACITY | grep -q '= $((145 * 0x01010101))\$'" ||
  fail "second start opacity: $(prop "$CLOCK" _NET_WM_WINDOW_OPACITY)"
wait_for 5 bash -c "xprop -id $CLOCK _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE" ||
  fail "second start not on top: $(prop "$CLOCK" _NET_WM_STATE)"
[[ $(prop "$CLOCK" _NET_WM_STATE) == *_NET_WM_STATE_SKIP_TASKBAR* ]] || fail "second start has a taskbar button"
[ -s "$FONT" ] || fail "no font file on the second start"
pass "the second start comes back at (10, 10), 263 x 263, opacity 145, on top"

# A window that starts on top can still leave the top.
type_keys "$CLOCK" o
wait_for 5 bash -c "! xprop -id $CLOCK _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE" ||
  fail "o after a start on top: $(prop "$CLOCK" _NET_WM_STATE)"
[ "$(clock_window)" = "$CLOCK" ] || fail "the window was re-created"
pass "o takes a clock that started on top off the top"

# The window manager's close (icewm: Alt+F4) closes the clock the same way.
type_keys "$CLOCK" alt+F4
await_exit "on the window manager's close"
[ ! -e "$FONT" ] || fail "the font file is still there after the window manager's close"
grep -qix ontop=0 "$SETTINGS" || fail "ontop not saved as 0: $(cat "$SETTINGS")"
pass "the window manager's close saves and ends the clock"
