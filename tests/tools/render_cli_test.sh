#!/usr/bin/env bash
# tockel-render's interface: the polygons it prints, the PNG it writes, its
# usage, a one-line error with status 2 for every kind of bad argument, and
# status 1 with a message when the picture cannot be written whole.
set -u
export LC_ALL=C  # the system's error texts, as the checks spell them
render=$1
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
fail=0
check() { if ! eval "$2"; then echo "FAIL: $1"; fail=1; fi; }

poly=$("$render" --size 200x200 --time 22:10:30 --polygons 2>/dev/null)
check "polygons at 22:10:30" '[ "$poly" = "124,103 62,70 116,53 143,67
98,111 124,97 178,115 116,147" ]'

"$render" --size 239x220 --time 03:15:00 --show-time --color 7 --out "$out/f.png" 2>/dev/null
check "png written" '[ -s "$out/f.png" ]'
check "png is 239x220" '[ "$(head -c 24 "$out/f.png" | tail -c 8 | od -An -tx1 | tr -d " \n")" = "000000ef000000dc" ]'
(umask 027; "$render" --size 50x50 --time 03:15:00 --out "$out/new.png" 2>/dev/null)
check "a new png gets what the umask leaves of 0666" '[ "$(stat -c %a "$out/new.png")" = 640 ]'
chmod 604 "$out/new.png"
"$render" --size 50x50 --time 03:15:00 --out "$out/new.png" 2>/dev/null
check "a png written over another keeps its permissions" '[ "$(stat -c %a "$out/new.png")" = 604 ]'
rm -f "$out/new.png"

for args in "" "--size 200x200" "--time 12:00:00" "--size 0x10 --time 12:00:00" "--size 10 --time 12:00:00" \
            "--size 10x10 --time 24:00:00" "--size 10x10 --time 00:-1:-1" "--size 10x10 --time 00:00:-1" \
            "--size 10x10 --time -1:00:00" "--size 10x10 --time 1:2:3" "--size 10x10 --time 12:00:00 --color x" \
            "--size 10x10 --time 12:00:00 --bogus" "--size 10x10 --time 12:00:00 --out"; do
  # shellcheck disable=SC2086
  err=$("$render" $args 2>&1 >/dev/null); rc=$?
  check "'$args' exits 2 (got $rc)" '[ $rc -eq 2 ]'
  check "'$args' says one line" '[ "$(printf "%s\n" "$err" | wc -l)" -eq 1 ] && [ -n "$err" ]'
done

# A write that cannot finish fails with status 1 and leaves the earlier
# picture as it was: a file size limit stands in for a full disk, and
# /dev/full answers every write with "No space left on device".
cp "$out/f.png" "$out/before.png"
err=$(trap '' XFSZ; ulimit -f 2; "$render" --size 1000x1000 --time 03:15:00 --out "$out/f.png" 2>&1 >/dev/null); rc=$?
check "a write cut short exits 1 (got $rc)" '[ $rc -eq 1 ]'
check "a write cut short says why" 'printf "%s\n" "$err" | grep -qx "tockel-render: Cannot write file \"$out/f.png\". File too large"'
check "a write cut short leaves the earlier picture" 'cmp -s "$out/before.png" "$out/f.png"'
check "a write cut short leaves no temporary file" '[ "$(ls -A "$out" | grep -cv "^\(f\|before\)\.png$")" -eq 0 ]'
err=$("$render" --size 50x50 --time 03:15:00 --out /dev/full 2>&1 >/dev/null); rc=$?
check "/dev/full exits 1 (got $rc)" '[ $rc -eq 1 ]'
check "/dev/full says the disk is full" 'printf "%s\n" "$err" | grep -qx "tockel-render: Cannot write file \"/dev/full\". No space left on device"'
check "/dev/full is still the device" '[ -c /dev/full ]'
piped=$("$render" --size 50x50 --time 03:15:00 --out /dev/stdout 2>/dev/null | od -An -tx1 | tr -d " \n")
check "--out /dev/stdout writes the whole picture into a pipe" '[[ $piped == 89504e470d0a1a0a* ]] && [[ $piped == *49454e44ae426082 ]]'

# The command line is tockel-render's alone: Qt takes none of it (it would
# read "-platform" as its own and abort), and without XDG_RUNTIME_DIR, which
# it does not need, it says nothing.
err=$(env -u XDG_RUNTIME_DIR "$render" --size 10x10 --time 00:00:00 --out -platform --out "$out/q.png" 2>&1); rc=$?
check "'--out -platform' is a file name, not Qt's option (status $rc: $err)" '[ $rc -eq 0 ] && [ -s "$out/q.png" ]'
check "without XDG_RUNTIME_DIR nothing on stderr" '[ -z "$err" ]'

# --help: the usage on standard output, status 0, whatever follows it.
for args in "--help" "-h" "--size 10x10 --help" "--help --bogus"; do
  # shellcheck disable=SC2086
  usage=$("$render" $args 2>"$out/err"); rc=$?
  check "'$args' exits 0 (got $rc)" '[ $rc -eq 0 ]'
  check "'$args' prints the usage" '[[ $usage == "Usage: tockel-render --size WxH"* ]] && [[ $usage == *"--window help"* ]]'
  check "'$args' says nothing on stderr" '[ ! -s "$out/err" ]'
done

# The help window's picture, still and after one wave step.
"$render" --window help --out "$out/h0.png" 2>/dev/null
"$render" --window help --wave-steps 1 --out "$out/h1.png" 2>/dev/null
check "help png is 340x294" '[ "$(head -c 24 "$out/h0.png" | tail -c 8 | od -An -tx1 | tr -d " \n")" = "0000015400000126" ]'
check "one wave step moves the logo" '[ -s "$out/h1.png" ] && ! cmp -s "$out/h0.png" "$out/h1.png"'
for args in "--window" "--window dialog" "--window help --wave-steps -1" "--window help --wave-steps 10001" "--window help --wave-steps x" \
            "--window help --size 10x10" "--window help --polygons" "--size 10x10 --time 12:00:00 --wave-steps 2"; do
  # shellcheck disable=SC2086
  err=$("$render" $args 2>&1 >/dev/null); rc=$?
  check "'$args' exits 2 (got $rc)" '[ $rc -eq 2 ]'
  check "'$args' says one line" '[ "$(printf "%s\n" "$err" | wc -l)" -eq 1 ] && [ -n "$err" ]'
done

[ $fail -eq 0 ] && echo "tockel-render interface: all checks passed"
exit $fail
