#!/usr/bin/env bash
# The Debian package that scripts/package.sh made: what it holds, that its
# dependencies were computed, and that its programs run from the unpacked
# tree: the command line, the autostart entry, and the clock on an X server.
# Usage: package_test.sh PACKAGE_DIR APP_ID SOURCE_DIR
# Exits 77 (skipped) when PACKAGE_DIR holds no package; scripts/test.sh makes
# one before the tests run.
set -u
package_dir=$1 APP_ID=$2 SOURCE_DIR=$3
debs=("$package_dir"/tockel_*.deb)
if [ ! -f "${debs[0]}" ]; then
  echo "skipped: no package in $package_dir (run scripts/package.sh)"
  exit 77
fi
[ ${#debs[@]} -eq 1 ] || { echo "FAIL: more than one package in $package_dir: ${debs[*]}"; exit 1; }
deb=${debs[0]}

# Its own X server, window manager, user and scratch directory, cleaned up on exit.
source "$SOURCE_DIR/tests/desktop/lib.sh" "$deb"
set +e
source "$(dirname "$0")/tree_checks.sh"

listed=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $NF }' | sed 's|^\./usr/||' | LC_ALL=C sort)
check "the package holds exactly the installed files under /usr: $listed" '[ "$listed" = "$(expected_files)" ]'
depends=$(dpkg-deb -f "$deb" Depends)
check "Depends is computed from the linked libraries: $depends" \
  '[[ $depends == *"libqt6widgets6 (>= "* && $depends == *"libc6 (>= "* && $depends == *qt6-qpa-plugins* ]]'

# apt's own resolver, without installing anything: every dependency names a
# package this Debian has, in a version it has.
check "apt would install the package" \
  'out=$(apt-get install -s --no-install-recommends "$(realpath "$deb")" 2>&1) && [[ $out == *"Inst tockel "* ]] || { echo "$out"; false; }'

# Debian's own checks of a package: no error and no warning, even pedantic
# ones; what is left (information and pedantic notes) is shown.
if command -v lintian >/dev/null; then
  lint=$(lintian --pedantic --display-info --tag-display-limit 0 "$deb" 2>&1 | grep -E '^[EWIP]: ')
  check "lintian finds no error or warning: $(grep -E '^[EW]: ' <<<"$lint")" '! grep -qE "^[EW]: " <<<"$lint"'
  echo "lintian, what is left: ${lint:-nothing}"
else
  fail "lintian is not installed (scripts/setup.sh test installs it)"
fi

root="$_tmp/root"
dpkg-deb -x "$deb" "$root" || fail "dpkg-deb -x"
check_tree "$root/usr"

bin="$root/usr/bin"
check "tockel --version" '[ "$("$bin/tockel" --version 2>&1)" = "Tockel 1.1" ]'
help=$("$bin/tockel" --help 2>&1); help_status=$?
check "tockel --help ends with status 0 (got $help_status)" '[ $help_status -eq 0 ]'
check "tockel --help shows the usage and where the settings are" \
  '[[ $help == "Usage: tockel "* && $help == *"\$XDG_CONFIG_HOME/Quolmi/Tockel.conf"* ]]'
err=$("$bin/tockel" --no-such-option 2>&1 >/dev/null); err_status=$?
check "an unknown option ends with status 2 (got $err_status)" '[ $err_status -eq 2 ]'
check "an unknown option prints the usage on stderr" '[[ $err == "tockel: unknown option: --no-such-option"*"Usage: tockel "* ]]'
check "tockel-render --help" '"$bin/tockel-render" --help | grep -q "^Usage: tockel-render"'

entry="$XDG_CONFIG_HOME/autostart/$APP_ID.desktop"
"$bin/tockel" --autostart on >/dev/null
check "--autostart on writes a valid entry" '[ -f "$entry" ] && [ -z "$(desktop-file-validate "$entry" 2>&1)" ]'
check "the entry starts the unpacked tockel" 'grep -qx "Exec=$(realpath "$bin/tockel")" "$entry"'
"$bin/tockel" --autostart off >/dev/null
check "--autostart off removes it" '[ ! -e "$entry" ]'

# The clock itself, from the unpacked tree.
TOCKEL="$bin/tockel"
start_x
start_tockel
geometry "$CLOCK"
check "the clock's window is up, square" '[ "$WIDTH" -eq "$HEIGHT" ] && [ "$WIDTH" -ge 32 ]'
stop_tockel
check "the clock saved its settings" '[ -f "$SETTINGS" ]'

[ $failures -eq 0 ] && echo "package $(basename "$deb"): all checks passed"
exit $failures
