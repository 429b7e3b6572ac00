#!/usr/bin/env bash
# `cmake --install` of a build: the tree it makes holds the programs, a valid
# menu entry, the icon at every size, valid software-centre metadata and a
# manual page that formats cleanly.
# Usage: install_tree_test.sh BUILD_DIR APP_ID SOURCE_DIR
set -u
build=$1 APP_ID=$2 SOURCE_DIR=$3
source "$(dirname "$0")/tree_checks.sh"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

if ! out=$(cmake --install "$build" --prefix "$tmp/prefix" 2>&1); then
  echo "FAIL: cmake --install: $out"
  exit 1
fi
check_tree "$tmp/prefix"
check "the installed tockel knows its version" '[ "$("$tmp/prefix/bin/tockel" --version)" = "Tockel 1.1" ]'

[ $failures -eq 0 ] && echo "install tree: all checks passed"
exit $failures
