#!/usr/bin/env bash
# Builds the Release benchmarks and prints the figures of README.md's
# performance section: the frame against its memory floor, then the running
# clock's idle cost. Usage: scripts/bench.sh [seconds per idle measurement]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh bench
cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DTOCKEL_BENCH=ON >/dev/null
cmake --build build/bench -j "$(nproc)" --target frame_bench tockel naive_clock
build/bench/bench/frame_bench
bash bench/idle.sh build/bench/app/tockel "${1:-60}"
