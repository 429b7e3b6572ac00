#!/bin/sh
# Regenerates every file of resources/ into a scratch directory and compares
# it byte for byte with the committed one: the committed artwork must be what
# the generator makes. Exits 77 (skipped) without Debian's Python and fontTools.
set -u
here=$(cd "$(dirname "$0")" && pwd)
res=$(dirname "$here")
py=/usr/bin/python3
if ! [ -x "$py" ] || ! "$py" -c "import fontTools" 2>/dev/null; then
  echo "skipped: $py with fontTools is not available"
  exit 77
fi
files="face.bmp logo.bmp tockel.ico tockel-32.png tockel-16.png tockel-48.png tockel-64.png tockel-128.png tockel-256.png commie.ttf"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
"$py" "$here/make_resources.py" "$out" || exit 1
status=0
for f in $files; do
  if cmp -s "$out/$f" "$res/$f"; then
    echo "same: $f"
  else
    echo "DIFFERENT: $f (run resources/gen/make_resources.py and commit the result)"
    status=1
  fi
done
# A second run must give the same bytes as the first.
mkdir "$out/again"
"$py" "$here/make_resources.py" "$out/again" || exit 1
for f in $files; do
  cmp -s "$out/$f" "$out/again/$f" || { echo "NOT DETERMINISTIC: $f"; status=1; }
done
exit $status
