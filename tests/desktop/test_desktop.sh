#!/usr/bin/env bash
# The clock and its help window under one of the desktops users run (see
# desktops.sh), from a fresh home: nothing of either window that is painted
# in the key colour hides what lies behind (no shadow, box or halo from the
# window manager), at opacity 255 and at the stored default; both windows
# come up exactly where they were asked to, at their own size, without a
# frame; and a restart finds the clock where it was closed, with no creep.
# Usage: SELECTION_OWNER=path/to/selection_owner bash test_desktop.sh DESKTOP path/to/tockel
DESKTOP=${1:?usage: $0 DESKTOP path/to/tockel}
shift
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/desktops.sh"
TEST_NAME="desktop.$DESKTOP"
RENDER=$(dirname "$TOCKEL")/tockel-render
[ -x "$RENDER" ] || fail "no tockel-render beside $TOCKEL"
HERE=$(cd "$(dirname "$0")" && pwd)
export TZ=UTC

mkdir -p "$(dirname "$SETTINGS")"
stored() { sed -n "s/^$1=//p" "$SETTINGS"; }

start_xvfb
start_desktop "$DESKTOP"

# A white window behind both, where a shadow shows most.
run_desktop backdrop xlogo -bg white -fg white -geometry 900x800+200+100
backdrop() { search_windows --onlyvisible --class '^XLogo$' | head -n 1; }
wait_for 10 backdrop || fail "the backdrop window did not appear"
shot() { import -silent -window root -depth 8 "rgb:$1" 2>/dev/null; }
# The screen has settled when two shots a moment apart agree.
settled() {
  shot "$_tmp/settle1.rgb" && sleep 0.3 && shot "$_tmp/settle2.rgb" && cmp -s "$_tmp/settle1.rgb" "$_tmp/settle2.rgb"
}
wait_for 20 settled || fail "the screen does not settle"
cp "$_tmp/settle2.rgb" "$_tmp/before.rgb"

# crop SCREEN.rgb X Y W H OUT.rgb
crop() { convert -size 1280x1024 -depth 8 "rgb:$1" -crop "$4x$5+$2+$3" +repage -depth 8 "rgb:$6"; }

# clock_sees_through: at the clock's key-colour pixels the screen shows what
# it showed before the clock, for the frame of one of the last few seconds.
clock_sees_through() {
  geometry "$CLOCK"
  shot "$_tmp/after.rgb" || return 1
  crop "$_tmp/before.rgb" "$X" "$Y" "$WIDTH" "$HEIGHT" "$_tmp/b.rgb"
  crop "$_tmp/after.rgb" "$X" "$Y" "$WIDTH" "$HEIGHT" "$_tmp/a.rgb"
  recent_frames "${WIDTH}x$HEIGHT" || return 1
  python3 "$HERE/see_through.py" "$_tmp/b.rgb" "$_tmp/a.rgb" "$WIDTH" "$HEIGHT" "${FRAMES[@]}" >"$_tmp/why"
}

# bare ID: the window manager drew no frame or title bar around the window:
# the window is a child of the root, or of a frame exactly its size.
bare() {
  local parent
  parent=$(xwininfo -children -id "$1" | sed -n 's/^ *Parent window id: \(0x[0-9a-f]*\).*/\1/p')
  xwininfo -children -id "$1" | grep -q 'Parent window id: .*(the root window)' && return 0
  geometry "$1"
  local size="$WIDTH $HEIGHT"
  [ "$(xwininfo -id "$parent" | sed -n 's/^ *Width: //p; s/^ *Height: //p' | tr '\n' ' ')" = "$size " ]
}

help_sees_through() {
  geometry "$HELP"
  shot "$_tmp/after.rgb" || return 1
  crop "$_tmp/before.rgb" "$X" "$Y" 340 294 "$_tmp/b.rgb"
  crop "$_tmp/after.rgb" "$X" "$Y" 340 294 "$_tmp/a.rgb"
  python3 "$HERE/see_through.py" "$_tmp/b.rgb" "$_tmp/a.rgb" 340 294 "$_tmp/help.rgb" >"$_tmp/why"
}
"$RENDER" --window help --out "$_tmp/help.png" >/dev/null && convert "$_tmp/help.png" -depth 8 "rgb:$_tmp/help.rgb" ||
  fail "tockel-render drew no help window"

# Where nothing else is: the backdrop's top-left, clear of the help window in
# the middle of the screen and of the panels at the edges.
printf '[Tockel]\nversion=110\nwidth=239\nheight=239\nleft=240\ntop=140\nAlphaBlendValue=255\ntimecolor=1\nShowTime=0\nontop=0\n' >"$SETTINGS"
for round in opaque default; do
  # The opacity a fresh clock has.
  [ "$round" = default ] && sed -i 's/^AlphaBlendValue=.*/AlphaBlendValue=150/' "$SETTINGS"
  start_tockel
  wait_for 10 geometry_is "$CLOCK" 240 140 239 239 ||
    fail "$round: the clock is ${WIDTH}x$HEIGHT at ($X, $Y), not 239x239 at (240, 140)"
  wait_for 10 bare "$CLOCK" || fail "$round: the clock has a frame: $(xwininfo -tree -id "$CLOCK" | grep Parent)"
  wait_for 10 clock_sees_through || fail "$round: the clock hides what is behind it: $(cat "$_tmp/why")"
  pass "$round: the clock at (240, 140), no frame, see-through where yellow: $(cat "$_tmp/why")"

  type_keys "$CLOCK" h
  wait_for 10 help_window || fail "$round: h showed no help window"
  HELP=$(help_window)
  wait_for 10 bare "$HELP" || fail "$round: the help window has a frame: $(xwininfo -tree -id "$HELP" | grep Parent)"
  wait_for 10 help_sees_through || fail "$round: the help window hides what is behind it: $(cat "$_tmp/why")"
  geometry "$HELP"
  first_place="$X $Y $WIDTH $HEIGHT"
  pass "$round: the help window ($first_place), no frame, see-through where yellow: $(cat "$_tmp/why")"
  type_keys "$CLOCK" Escape
  wait_for 10 bash -c "! xdotool search --onlyvisible --class '^TForm2$' >/dev/null 2>&1" ||
    fail "$round: Escape did not hide the help window"
  type_keys "$CLOCK" h
  wait_for 10 help_window || fail "$round: h showed no help window the second time"
  wait_for 10 geometry_is "$(help_window)" $first_place ||
    fail "$round: shown again, the help window is at $X $Y $WIDTH $HEIGHT, not $first_place"
  type_keys "$CLOCK" Escape
  wait_for 10 bash -c "! xdotool search --onlyvisible --class '^TForm2$' >/dev/null 2>&1" ||
    fail "$round: Escape did not hide the help window the second time"
  stop_tockel
  [ "$(stored left) $(stored top)" = "240 140" ] ||
    fail "$round: closed at (240, 140), the clock saved ($(stored left), $(stored top))"
  pass "$round: shown again in the same place; the clock saved the place it was given"
done
