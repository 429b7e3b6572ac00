# Checks of an installed tree of Tockel, shared by the install and package
# tests. Needs APP_ID and SOURCE_DIR set; each check prints FAIL: and sets
# failures=1 rather than stopping, so one run shows every fault.

failures=0
check() { if ! eval "$2"; then echo "FAIL: $1"; failures=1; fi; }

ICON_SIZES="16 32 48 64 128 256"

# The files an install holds, relative to its prefix, sorted.
expected_files() {
  {
    echo bin/tockel
    echo bin/tockel-render
    echo "share/applications/$APP_ID.desktop"
    for n in $ICON_SIZES; do echo "share/icons/hicolor/${n}x$n/apps/$APP_ID.png"; done
    echo share/doc/tockel/changelog.Debian.gz
    echo share/doc/tockel/copyright
    echo share/lintian/overrides/tockel
    echo share/man/man1/tockel.1.gz
    echo share/man/man1/tockel-render.1.gz
    echo "share/metainfo/$APP_ID.metainfo.xml"
  } | LC_ALL=C sort
}

# PNG width and height from its header, as "W H".
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{ print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8 }'; }

# check_tree PREFIX: the tree under PREFIX (holding bin/ and share/).
check_tree() {
  local prefix=$1 f n out
  check "the tree holds exactly the expected files" \
    '[ "$(cd "$prefix" && find . -type f | sed "s|^\./||" | LC_ALL=C sort)" = "$(expected_files)" ]'

  local desktop="$prefix/share/applications/$APP_ID.desktop"
  out=$(desktop-file-validate "$desktop" 2>&1)
  check "desktop-file-validate: $out" '[ -z "$out" ]'
  check "the menu entry starts tockel with its icon" \
    'grep -qx "Exec=tockel" "$desktop" && grep -qx "Icon=$APP_ID" "$desktop"'

  local metainfo="$prefix/share/metainfo/$APP_ID.metainfo.xml"
  # Offline (the site's address is not fetched), and clean even of pedantic notes.
  local status=0
  out=$(appstreamcli validate --pedantic --no-net "$metainfo" 2>&1) || status=$?
  check "appstreamcli validate --pedantic: $out" '[ $status -eq 0 ] && ! grep -qE "^ *[EWIP]: " <<<"$out"'
  check "appstreamcli validate-tree" 'out=$(appstreamcli validate-tree --no-net "$prefix" 2>&1) || { echo "$out"; false; }'
  check "the metadata names the menu entry" 'grep -q "<launchable type=\"desktop-id\">$APP_ID.desktop</launchable>" "$metainfo"'
  # Screenshots only when the build was given where docs/ is published.
  local shots
  shots=$(sed -n 's|.*<image>.*/\([^/<]*\)</image>.*|\1|p' "$metainfo")
  for f in $shots; do check "screenshot $f is in docs/" '[ -s "$SOURCE_DIR/docs/$f" ]'; done

  # Each program's manual page formats cleanly, names it, and describes every
  # option its --help lists.
  local program page text option
  for program in tockel tockel-render; do
    page="$prefix/share/man/man1/$program.1.gz"
    out=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
    check "the manual page of $program formats without warnings: $out" '[ -z "$out" ]'
    text=$(LC_ALL=C.UTF-8 MANWIDTH=200 man -l "$page" 2>/dev/null)
    check "the manual page of $program names it" '[[ $text == *"NAME"*"$program - "* ]]'
    for option in $("$prefix/bin/$program" --help 2>&1 | grep -o -- '--[a-z][a-z-]*' | sort -u); do
      check "the manual page of $program describes $option" '[[ $text == *"$option"* ]]'
    done
  done

  # The copyright file in Debian's machine-readable form, naming the team and
  # the licence whose text it holds.
  local copyright="$prefix/share/doc/tockel/copyright"
  check "the copyright file is machine-readable, Quolmi's, under the Expat licence with its text" \
    'head -1 "$copyright" | grep -qx "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" &&
     grep -qx "Copyright: .* Quolmi" "$copyright" && grep -qx "License: Expat" "$copyright" &&
     grep -q "^ Permission is hereby granted" "$copyright"'

  for n in $ICON_SIZES; do
    f="$prefix/share/icons/hicolor/${n}x$n/apps/$APP_ID.png"
    check "icon $n is a $n x $n PNG" '[ "$(png_size "$f")" = "$n $n" ]'
    check "icon $n decodes" '[ "$(convert "$f" -format "%w %h %[channels]" info: 2>&1)" = "$n $n srgba" ]'
  done
}
