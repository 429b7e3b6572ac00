#!/usr/bin/env bash
# What the shell reads from tockel.exe, read from inside Wine as Windows
# reads it: the version record's fixed part, translation and strings, and the
# program icon "MAINICON", whose images are resources/tockel.ico's.
source "$(dirname "$0")/lib.sh"
SOURCE=$(realpath "$(dirname "$0")/../..")

info=$(timeout 20 wine "$HELPERS/version_info.exe" "$(winepath -w "$TOCKEL")" 2>/dev/null | tr -d '\r') ||
  fail "no version record or no MAINICON in tockel.exe: '$info'"
while IFS='|' read -r name want; do
  got=$(sed -n "s/^$name=//p" <<<"$info")
  [ "$(grep -c "^$name=" <<<"$info")" = 1 ] && [ "$got" = "$want" ] || fail "$name is '$got', not '$want'"
done <<'TABLE'
Fixed.FileVersion|1.1.0.0
Fixed.ProductVersion|1.1.0.0
Fixed.FlagsMask|0x3f
Fixed.Flags|0
Fixed.OS|0x4
Fixed.Type|1
Fixed.Subtype|0
Translation|0409/04e4
CompanyName|Quolmi
FileDescription|Simple clock using the Commodore logo
FileVersion|1.1.0.0
InternalName|
LegalTrademarks|
OriginalFilename|
ProductName|Tockel
ProductVersion|1.1
Comments|Modern app with oldskool soul
TABLE
grep -q '^LegalCopyright=..*Quolmi' <<<"$info" || fail "no notice of Quolmi's: $(grep LegalCopyright <<<"$info")"
pass "the version record: 1.1.0.0, an application for 32-bit Windows, US English, and its ten strings"

# The icon file's images, as the helper describes them.
want_icons=$(python3 - "$SOURCE/resources/tockel.ico" <<'PY'
import struct, sys
d = open(sys.argv[1], "rb").read()
for i in range(struct.unpack_from("<H", d, 4)[0]):
    w, h, _, _, _, bits, size, offset = struct.unpack_from("<BBBBHHII", d, 6 + 16 * i)
    print(f"Icon={w or 256}x{h or 256} {bits} {size} {sum(d[offset:offset + size])}")
PY
)
[ "$(grep '^Icon=' <<<"$info")" = "$want_icons" ] ||
  fail "MAINICON holds '$(grep '^Icon=' <<<"$info" | tr '\n' ';')', not '$(tr '\n' ';' <<<"$want_icons")'"
pass "MAINICON holds resources/tockel.ico's images: $(tr '\n' ' ' <<<"$want_icons")"
