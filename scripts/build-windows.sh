#!/usr/bin/env bash
# Builds the Windows programs with mingw-w64: build/windows/app/tockel.exe
# (the clock) and build/windows/app/tockel-render.exe (pictures of it). Each is
# one statically linked file that needs no installer. Installs what is missing
# first; a second run rebuilds only what changed.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh windows
cmake -S . -B build/windows -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64.cmake" >/dev/null
cmake --build build/windows -j "$(nproc)" --target tockel $(grep -q tockel-render build/windows/build.ninja && echo tockel-render)
ls -l build/windows/app/*.exe
