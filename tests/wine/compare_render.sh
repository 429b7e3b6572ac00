#!/usr/bin/env bash
# tockel-render (Qt) and tockel-render.exe (Win32, under Wine) draw the same
# frames: the same flag corners and, for a table of sizes and times, the same
# pixels of face and flags. The time text goes through each platform's font
# rasteriser; its differing pixels are counted and printed, and must stay
# inside the text's own rows.
#
# Usage: compare_render.sh path/to/tockel-render path/to/tockel-render.exe READY_PREFIX
set -euo pipefail
LINUX=$(realpath "$1") WINDOWS=$(realpath "$2") READY_PREFIX=$(realpath "$3")
tmp=$(mktemp -d /tmp/tockel-compare-render.XXXXXX)
export WINEPREFIX="$tmp/prefix" WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
cleanup() {
  local status=$?
  wineserver -k 2>/dev/null || true
  rm -rf "$tmp"
  exit "$status"
}
trap cleanup EXIT
cp -a "$READY_PREFIX" "$WINEPREFIX"
wineserver -p120 </dev/null >/dev/null 2>&1 || true
export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$tmp/run"
mkdir -m 0700 "$tmp/run"

fail() { echo "FAIL: compare_render: $*" >&2; exit 1; }
# differing W H A.png B.bmp [CROP]: the number of pixels that differ.
differing() {
  local crop=${5:-}
  compare -metric AE ${crop:+-extract "$crop"} "$3" ${crop:+-extract "$crop"} "$4" null: 2>&1 >/dev/null || true
}

total_text=0
for size in 32x32 100x100 239x239 1000x1000 239x220; do
  w=${size%x*} h=${size#*x}
  for time in 03:15:00 22:10:30 00:00:00; do
    name="$size-${time//:/}"
    linux_poly=$("$LINUX" --size "$size" --time "$time" --polygons --out "$tmp/$name.png")
    windows_poly=$(wine "$WINDOWS" --size "$size" --time "$time" --polygons --out "$(winepath -w "$tmp/$name.bmp")" | tr -d '\r')
    [ "$linux_poly" = "$windows_poly" ] || fail "$name: flag corners '$linux_poly' on Linux, '$windows_poly' on Windows"
    n=$(differing "$w" "$h" "$tmp/$name.png" "$tmp/$name.bmp")
    [ "$n" = 0 ] || fail "$name: $n pixels of face and flags differ"

    "$LINUX" --size "$size" --time "$time" --show-time --color 7 --out "$tmp/$name-t.png" >/dev/null
    wine "$WINDOWS" --size "$size" --time "$time" --show-time --color 7 --out "$(winepath -w "$tmp/$name-t.bmp")" >/dev/null
    all=$(differing "$w" "$h" "$tmp/$name-t.png" "$tmp/$name-t.bmp")
    # The text's rows: from its top, Round(H x 0.795), to the frame's foot.
    top=$(awk -v h="$h" 'BEGIN { t = h * 0.795; r = int(t + 0.5); if (r - t == 0.5 && r % 2) r--; print r }')
    above=$(differing "$w" "$top" "$tmp/$name-t.png" "$tmp/$name-t.bmp" "${w}x${top}+0+0")
    [ "$above" = 0 ] || fail "$name with the time: $above pixels differ above the text"
    echo "$name: face and flags equal; time text: $all pixels differ"
    total_text=$((total_text + all))
  done
done
echo "ok: face and flags equal in 15 frames; the time text differs in $total_text pixels in all"
