#!/usr/bin/env bash
# Builds Tockel and runs every test: the core and GUI tests under AddressSanitizer
# and UndefinedBehaviorSanitizer, the window tests on their own X servers, the
# install tree and the Debian package, the core tests cross-built for aarch64
# under qemu-user, and the Windows programs with their tests under Wine. Safe
# to run again: it only rebuilds what changed.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

scripts/setup.sh test

jobs=$(nproc)
gen=(-G Ninja)

echo "== Debian package (Release build, for the package test)"
scripts/package.sh

echo "== native build (sanitizers)"
cmake -S . -B build/test "${gen[@]}" -DCMAKE_BUILD_TYPE=Debug -DTOCKEL_SANITIZE=ON >/dev/null
cmake --build build/test -j "$jobs"
(cd build/test && ctest --output-on-failure -j "$jobs" --timeout 300)

echo "== aarch64 core tests under qemu-user"
cmake -S . -B build/aarch64 "${gen[@]}" -DCMAKE_BUILD_TYPE=Release -DTOCKEL_CORE_ONLY=ON \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/aarch64.cmake" >/dev/null
cmake --build build/aarch64 -j "$jobs"
(cd build/aarch64 && ctest --output-on-failure -j "$jobs" --timeout 600)

echo "== Windows build, its tests under Wine"
cmake -S . -B build/windows "${gen[@]}" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" >/dev/null
cmake --build build/windows -j "$jobs"
# The core tests, and the window tests on their own X servers (label wine).
(cd build/windows && ctest --output-on-failure -j "$jobs" --timeout 600)
# tockel-render.exe under Wine and tockel-render draw the same frames.
cmake --build build/test -j "$jobs" --target tockel-render
bash tests/wine/compare_render.sh build/test/app/tockel-render build/windows/app/tockel-render.exe \
  build/windows/wine-prefix
