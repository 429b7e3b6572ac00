#!/usr/bin/env bash
# Prints the idle figures of README.md's Windows section: the Linux clock and
# tockel.exe under Wine, side by side on one Xvfb (bench/idle_wine.sh).
# Installs what is missing, builds the Release clock (build/bench), the
# Windows programs with the small helpers the measurement looks through
# (build/windows), and makes that build's Wine prefix, each only if needed.
# Usage: scripts/bench-wine.sh [seconds per measurement, default 60]
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh bench
cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DTOCKEL_BENCH=ON >/dev/null
cmake --build build/bench -j "$(nproc)" --target tockel
cmake -S . -B build/windows -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64.cmake" >/dev/null
cmake --build build/windows -j "$(nproc)" --target tockel window_texts font_family
TOCKEL_WINE_PREFIX="$PWD/build/windows/wine-prefix" sh tests/wine/wine_run.sh cmd /c exit 0
bash bench/idle_wine.sh build/bench/app/tockel build/windows/app/tockel.exe \
  build/windows/wine-prefix build/windows/tests "${1:-60}"
