#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Tockel need,
# and only those that are missing, so a second run costs a second.
# Usage: scripts/setup.sh [--list] [run|package|test|bench|windows]
# --list prints the packages, one a line, and installs nothing (the optional
# fuzzer library left out).
set -euo pipefail

list=0
if [ "${1:-}" = --list ]; then list=1; shift; fi
what=${1:-test}
# qt6-wayland on purpose: every user gets the same choice of display (see
# platform/qt/display_choice.h), whatever else pulled in Qt's Wayland plugin.
packages=(cmake ninja-build g++ pkg-config qt6-base-dev qt6-wayland libgl-dev libxcb1-dev libxcb-shape0-dev
          libxcb-xfixes0-dev fonts-dejavu-core)
# Building the Debian package: dpkg-shlibdeps (dpkg-dev) and file find its dependencies.
package_tools=(dpkg-dev file)
# The Windows programs: the cross compiler, GoogleTest's sources for the
# cross-built tests, and Wine (64-bit only) with the X libraries it loads at
# run time, which --no-install-recommends would otherwise leave out.
windows=(g++-mingw-w64-x86-64-posix googletest wine64 wine libxrender1 libxcomposite1 libxrandr2 libxi6
         libxcursor1 libxinerama1 libxfixes3)
# The desktops the window tests run the clock under (tests/desktop/desktops.sh):
# muffin reads its settings' schema from cinnamon-settings-daemon, marco from
# mate-settings-daemon-common; xlogo (x11-apps) is the window behind the clock.
desktops=(xfwm4 xfce4-panel kwin-x11 mutter marco mate-settings-daemon-common muffin cinnamon-settings-daemon
          openbox tint2 i3-wm dbus-daemon x11-apps)
case "$what" in
  run) ;;
  package) packages+=("${package_tools[@]}") ;;
  windows) packages=(cmake ninja-build "${windows[@]}") ;;
  test|bench)
    packages+=(googletest libgtest-dev xvfb xauth xdotool x11-utils icewm xcompmgr imagemagick
               python3 python3-fonttools g++-aarch64-linux-gnu qemu-user clang
               weston xwayland x11-xserver-utils sway grim wtype
               "${package_tools[@]}" lintian desktop-file-utils appstream man-db xclip "${windows[@]}" "${desktops[@]}")
    # libFuzzer for the settings fuzzer; without it the fuzzer runs its seeds only.
    if [ $list -eq 0 ] && apt-cache show libclang-rt-14-dev >/dev/null 2>&1; then packages+=(libclang-rt-14-dev); fi
    [ "$what" = bench ] && packages+=(libbenchmark-dev x11-apps procps)
    ;;
  *) echo "usage: $0 [--list] [run|package|test|bench|windows]" >&2; exit 2 ;;
esac
if [ $list -eq 1 ]; then printf '%s\n' "${packages[@]}"; exit 0; fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
echo "Installing: ${missing[*]}"
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
