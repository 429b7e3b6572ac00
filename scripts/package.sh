#!/usr/bin/env bash
# Builds the Debian package of Tockel into build/package/: installs what is
# missing, builds the Release programs (in build/release, which run.sh shares)
# and has CPack make the .deb from the installed tree, its Depends computed
# from the libraries the programs link. Prints the package's path last.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh package

cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DTOCKEL_TESTS=OFF >/dev/null
cmake --build build/release -j "$(nproc)" --target tockel tockel-render tockel_docs
rm -f build/package/*.deb
(cd build/release && cpack -G DEB -B "$PWD/../package" >/dev/null)
ls build/package/*.deb
