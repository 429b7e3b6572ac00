#!/bin/sh
# Runs a Windows program under Wine in the prefix $TOCKEL_WINE_PREFIX, which
# is made on first use (wineboot takes 10 to 15 s; later runs reuse it). Used
# as the cross build's test emulator, so ctest and the test discovery run the
# Windows tests like native ones. Without a display: the core tests need none,
# and no X server of the caller's should see them.
set -eu
prefix=${TOCKEL_WINE_PREFIX:?set TOCKEL_WINE_PREFIX to a directory for the Wine prefix}
export WINEPREFIX="$prefix" WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY
mkdir -p "$(dirname "$prefix")"
# Several tests may start at once: the first makes the prefix, the others
# wait for it under the lock.
(
  flock 9
  if [ ! -f "$prefix/.tockel-ready" ]; then
    rm -rf "$prefix"
    wineboot -i >/dev/null 2>&1
    wineserver -w
    touch "$prefix/.tockel-ready"
  fi
  # Keep the prefix's wineserver for a minute past its last program: with the
  # usual 3 s, a test that started just as it ended lost its connection.
  # It outlives this script: it must hold neither the lock nor our output.
  # (It answers 2 when the server runs already.)
  wineserver -p60 </dev/null >/dev/null 2>&1 9>&- || true
) 9>"$prefix.lock"
# A wine server that is shutting down as the last test leaves it can reset
# the connection of one just starting ("wine client error"). A run that
# failed without printing anything never reached the program, so it is tried
# again; a program that ran reports as it is.
out=$(mktemp)
err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT
attempt=1
while :; do
  status=0
  wine "$@" >"$out" 2>"$err" || status=$?
  if [ "$status" -ne 0 ] && [ "$attempt" -lt 3 ] && [ ! -s "$out" ]; then
    attempt=$((attempt + 1))
    sleep 1
    continue
  fi
  cat "$out"
  cat "$err" >&2
  exit "$status"
done
