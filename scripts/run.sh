#!/usr/bin/env bash
# Installs what is missing, builds the clock (Release) and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh run
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DTOCKEL_TESTS=OFF >/dev/null
cmake --build build/release -j "$(nproc)" --target tockel
exec build/release/app/tockel "$@"
