#!/usr/bin/env bash
# The idle clock's own redraws: after it has woken by itself and redrawn only
# the parts that moved, the screen shows exactly what tockel-render draws for
# the time, and the window's shape still covers exactly its visible pixels;
# an expose then shows the same.
# Usage: SHAPE_RECTS=path/to/shape_rects SEND_EXPOSE=path/to/send_expose
#        bash test_idle.sh path/to/tockel
# The screen, not the window's own contents: the window manager reshapes its
# frame to the clock's shape only after the clock has drawn, so parts that
# are right in the window could still be missing where the user looks.
source "$(dirname "$0")/lib.sh"
RENDER=$(dirname "$TOCKEL")/tockel-render
[ -x "$RENDER" ] || fail "no tockel-render beside $TOCKEL"
HERE=$(cd "$(dirname "$0")" && pwd)
export TZ=UTC

# Opaque, so that the screen holds the clock's own colours; the time shown,
# so that its text's redraws are checked too.
mkdir -p "$(dirname "$SETTINGS")"
printf '[Tockel]\nversion=110\nwidth=239\nheight=239\nleft=386\ntop=246\nAlphaBlendValue=255\ntimecolor=1\nShowTime=1\nontop=0\n' >"$SETTINGS"
start_x
start_tockel
wait_for 5 geometry_is "$CLOCK" 386 246 239 239 || fail "the clock is ${WIDTH}x$HEIGHT, not 239x239"

capture() { import -silent -window root -depth 8 -crop "239x239+$X+$Y" "rgb:$1" 2>/dev/null; }

# shows_the_time_since_it_moved: the screen differs from its first capture
# (the clock has redrawn by itself) and equals tockel-render's picture at one
# of the last few seconds, and the window's shape, as the X server holds it,
# is exactly that picture's visible pixels. The shape is read between two
# captures that must agree, so that no redraw fell between.
shows_the_time_since_it_moved() {
  capture "$_tmp/now.rgb" || return 1
  if cmp -s "$_tmp/first.rgb" "$_tmp/now.rgb"; then
    echo "not redrawn yet" >"$_tmp/why"
    return 1
  fi
  "$SHAPE_RECTS" "$CLOCK" >"$_tmp/shape.txt" || return 1
  capture "$_tmp/again.rgb" && cmp -s "$_tmp/now.rgb" "$_tmp/again.rgb" || {
    echo "redrawn while the shape was read" >"$_tmp/why"
    return 1
  }
  recent_frames 239x239 --show-time --color 1 || return 1
  python3 "$HERE/same_pixels.py" --screen --shape "$_tmp/shape.txt" "$_tmp/now.rgb" 239 239 "${FRAMES[@]}" >"$_tmp/why"
}

[ -x "${SHAPE_RECTS:-}" ] || fail "SHAPE_RECTS names no program that reads a window's shape"
wait_for 5 capture "$_tmp/first.rgb" || fail "no capture of the clock"
# The hands' corners move every few seconds at this size; the clock may sleep
# at most a minute when nothing moves.
wait_for 70 shows_the_time_since_it_moved || fail "after its own redraws the clock shows: $(cat "$_tmp/why")"

# An expose is answered from the toolkit's backing store, which the idle
# redraws pass by: it must show the same time, not the picture of the last
# full paint. The clock answers within milliseconds, and a stale picture
# would stay until its next wake, seconds later: so the screen must show the
# time at each of two checks right after the expose (a wake between a
# check's two captures only makes that check look again).
[ -x "${SEND_EXPOSE:-}" ] || fail "SEND_EXPOSE names no program that exposes a window"
"$SEND_EXPOSE" "$CLOCK" || fail "no expose sent"
for check in 1 2; do
  for try in 1 2 3; do
    shows_the_time_since_it_moved && break
    grep -q "redrawn while" "$_tmp/why" && [ "$try" -lt 3 ] || fail "after an expose the clock shows: $(cat "$_tmp/why")"
  done
done
stop_tockel
pass "redrawn by itself, pixel for pixel, the shape exactly on the visible pixels, and so after an expose"
