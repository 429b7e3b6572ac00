#!/usr/bin/env bash
# The releases that README.md says the Debian package installs on: apt's own
# resolver, on a clean system of each (no package installed), finds every
# dependency of the package that scripts/package.sh made in that release's
# archive, in a version it has. Each release's package lists (main, and
# universe on Ubuntu, amd64 only) come from the machine's Debian mirror, which
# also carries Ubuntu's archive, into a private apt directory under CACHE_DIR,
# and are fetched again after a day. The machine's own apt is not touched.
# Each such release also has every package that scripts/setup.sh installs to
# build, test and measure, as README.md says.
# Usage: releases_test.sh PACKAGE_DIR CACHE_DIR README
# Exits 77 (skipped) without a package, or when the mirror cannot be reached
# and no lists are kept from an earlier run. TOCKEL_MIRROR (a URL holding
# debian/ and ubuntu/) overrides the mirror.
set -u
package_dir=$1 readme=$3
setup=$(dirname "$0")/../../scripts/setup.sh
mkdir -p "$2" && cache=$(realpath "$2")

debs=("$package_dir"/tockel_*.deb)
if [ ! -f "${debs[0]}" ]; then
  echo "skipped: no package in $package_dir (run scripts/package.sh)"
  exit 77
fi
deb=$(realpath "${debs[0]}")

failures=0
check() { if ! eval "$2"; then echo "FAIL: $1"; failures=1; fi; }

# The releases named in the install section's first line, e.g.
# "As a Debian package (Debian 12, Ubuntu 24.04 or later):".
claim=$(grep -m1 '^As a Debian package (' "$readme")
mapfile -t releases < <(grep -oE '(Debian [0-9]+|Ubuntu [0-9]+\.[0-9]+)' <<<"$claim")
[ ${#releases[@]} -gt 0 ] || { echo "FAIL: README.md names no release: $claim"; exit 1; }

# archive codename components, for each release the README may name.
archive_of() {
  case "$1" in
    "Debian 12") echo "debian bookworm main" ;;
    "Debian 13") echo "debian trixie main" ;;
    "Ubuntu 22.04") echo "ubuntu jammy main universe" ;;
    "Ubuntu 24.04") echo "ubuntu noble main universe" ;;
    *) return 1 ;;
  esac
}

# The mirror: where the machine's apt finds Debian, less its debian/ part.
mirror=${TOCKEL_MIRROR:-$(cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources 2>/dev/null |
  grep -oE 'https?://[^ ]+/debian/?( |$)' | head -1 | sed -E 's|/debian/? *$||')}
[ -n "$mirror" ] || { echo "skipped: no Debian mirror in /etc/apt/sources.list*"; exit 77; }

# apt_for RELEASE: writes the release's private apt configuration and prints
# its path, for APT_CONFIG.
apt_for() {
  local archive codename components dir
  read -r archive codename components <<<"$(archive_of "$1")"
  dir="$cache/$codename"
  mkdir -p "$dir/lists/partial" "$dir/cache/archives/partial" "$dir/empty"
  touch "$dir/status"
  echo "deb [trusted=yes arch=amd64] $mirror/$archive $codename $components" >"$dir/sources.list"
  cat >"$dir/apt.conf" <<EOF
Dir::State "$dir";
Dir::State::Lists "$dir/lists";
Dir::State::status "$dir/status";
Dir::Cache "$dir/cache";
Dir::Etc::SourceList "$dir/sources.list";
Dir::Etc::SourceParts "$dir/empty";
Dir::Etc::Parts "$dir/empty";
Dir::Etc::Preferences "$dir/empty/preferences";
Dir::Etc::PreferencesParts "$dir/empty";
APT::Architecture "amd64";
APT::Architectures { "amd64"; };
Acquire::Languages "none";
Acquire::GzipIndexes "true";
Acquire::Retries "1";
Acquire::http::Timeout "30";
APT::Sandbox::User "$(id -un)";
EOF
  echo "$dir/apt.conf"
}

for release in "${releases[@]}"; do
  if ! archive_of "$release" >/dev/null; then
    echo "FAIL: README.md names $release, which this test does not know: add its archive to archive_of"
    failures=1
    continue
  fi
  conf=$(apt_for "$release")
  lists=$(dirname "$conf")/lists stamp=$(dirname "$conf")/updated
  if [ -z "$(find "$stamp" -mmin -1440 2>/dev/null)" ]; then
    # The archive is unsigned here and trusted as such: apt's warning about
    # its key is expected.
    if out=$(APT_CONFIG=$conf apt-get update -qq 2>&1) && [ -n "$(ls "$lists"/*_Packages* 2>/dev/null)" ]; then
      touch "$stamp"
    elif [ -z "$(ls "$lists"/*_Packages* 2>/dev/null)" ]; then
      echo "skipped: the mirror $mirror has no lists for $release: $out"
      exit 77
    else
      echo "note: $release's lists could not be renewed, using those of an earlier run: $out"
    fi
  fi
  check "apt on a clean $release would install $(basename "$deb")" \
    'out=$(APT_CONFIG=$conf apt-get install -s --no-install-recommends "$deb" 2>&1) && [[ $out == *"Inst tockel "* ]] ||
       { echo "$out" | grep -v "^Inst \|^Conf " | tail -15; false; }'
  check "apt on a clean $release would install the packages of scripts/setup.sh bench" \
    'out=$(APT_CONFIG=$conf apt-get install -s --no-install-recommends $("$setup" --list bench) 2>&1) ||
       { echo "$out" | grep -v "^Inst \|^Conf " | tail -15; false; }'
done

[ $failures -eq 0 ] && echo "the package installs on: ${releases[*]}"
exit $failures
