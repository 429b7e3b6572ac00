#!/usr/bin/env bash
# The Win32 front-end's GoogleTest cases that need windows (the core tests
# run without a display), on a desktop of their own under Wine.
# Usage: bash test_win32_windows.sh path/to/win32_window_tests.exe PREFIX HELPERS
# (lib.sh takes the program to run where the window tests take tockel.exe).
source "$(dirname "$0")/lib.sh"

start_x
timeout 120 wine "$TOCKEL" || fail "the Win32 window tests failed (above)"
pass "the Win32 window tests"
