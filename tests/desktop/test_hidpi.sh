#!/usr/bin/env bash
# High-DPI desktops: whatever the device pixel ratio (QT_SCALE_FACTOR 1.25,
# 1.5, 2) or font DPI (Xft.dpi 120, 144), one frame pixel is one screen
# pixel. The clock comes up 239 x 239 and the help window 340 x 294, each
# showing exactly the pixels tockel-render draws for it, and the clock's
# shape has the extents of its visible pixels.
source "$(dirname "$0")/lib.sh"
RENDER=$(dirname "$TOCKEL")/tockel-render
[ -x "$RENDER" ] || fail "no tockel-render beside $TOCKEL"
HERE=$(cd "$(dirname "$0")" && pwd)
export TZ=UTC

start_x

# capture ID W H FILE: the window's own pixels as RGB.
capture() { import -silent -window "$1" -depth 8 -crop "$2x$3+0+0" "rgb:$4" 2>/dev/null; }

# clock_shows_the_time: the clock's pixels are tockel-render's at one of the
# last few seconds (the clock redraws every 2.5 s).
clock_shows_the_time() {
  capture "$CLOCK" 239 239 "$_tmp/clock.rgb" || return 1
  recent_frames 239x239 || return 1
  python3 "$HERE/same_pixels.py" "$_tmp/clock.rgb" 239 239 "${FRAMES[@]}"
}

"$RENDER" --window help --out "$_tmp/help.png" && convert "$_tmp/help.png" -depth 8 "rgb:$_tmp/help-r.rgb" ||
  fail "tockel-render drew no help window"
help_shows_its_picture() {
  capture "$HELP" 340 294 "$_tmp/help.rgb" && python3 "$HERE/same_pixels.py" "$_tmp/help.rgb" 340 294 "$_tmp/help-r.rgb"
}

for setting in "QT_SCALE_FACTOR=2" "Xft.dpi=144" "QT_SCALE_FACTOR=1.25" "QT_SCALE_FACTOR=1.5 Xft.dpi=120"; do
  dpi=96 factor=
  for part in $setting; do
    case $part in
      QT_SCALE_FACTOR=*) factor=${part#*=} ;;
      Xft.dpi=*) dpi=${part#*=} ;;
    esac
  done
  echo "Xft.dpi: $dpi" | xrdb -merge
  if [ -n "$factor" ]; then export QT_SCALE_FACTOR=$factor; else unset QT_SCALE_FACTOR; fi
  start_tockel
  wait_for 5 geometry_is "$CLOCK" 386 246 239 239 ||
    fail "$setting: the clock is ${WIDTH}x$HEIGHT at ($X, $Y), not 239x239 at (386, 246)"
  wait_for 8 clock_shows_the_time >"$_tmp/why" || fail "$setting: the clock's pixels: $(cat "$_tmp/why")"
  extents=$(xwininfo -shape -id "$CLOCK" | sed -n 's/.*Window shape extents: *//p')
  drawn=$(convert "$_tmp/r0.png" -fill black -opaque '#ffff00' -trim -format '%wx%h%O' info: | sed 's/+-/-/g')
  [ "$extents" = "$drawn" ] || fail "$setting: shape extents $extents, visible pixels $drawn"

  type_keys "$CLOCK" h
  wait_for 5 help_window || fail "$setting: h showed no help window"
  HELP=$(help_window)
  wait_for 5 bash -c "xdotool getwindowgeometry $HELP | grep -q 'Geometry: 340x294'" ||
    fail "$setting: the help window is $(xdotool getwindowgeometry "$HELP" | sed -n 's/.*Geometry: //p')"
  wait_for 5 help_shows_its_picture >"$_tmp/why" || fail "$setting: the help window's pixels: $(cat "$_tmp/why")"
  type_keys "$HELP" Escape
  stop_tockel
  pass "$setting: both windows whole, pixel for pixel, the shape on the visible pixels ($extents)"
done
