#!/usr/bin/env python3
"""Prints the keycodes the X server ($DISPLAY) holds down, one a line, and
exits 1 when there are any (2 without a display).

A key pressed into a window that then closed can stay down: its release
had no window to go to. Its auto-repeat then reaches whichever window takes
the focus next, so a clock started later would close at once. Every window
test checks at its end that no key is left down.
"""
import ctypes
import ctypes.util
import sys


def main():
    name = ctypes.util.find_library("X11") or "libX11.so.6"
    x11 = ctypes.CDLL(name)
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XQueryKeymap.argtypes = [ctypes.c_void_p, ctypes.c_char * 32]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    display = x11.XOpenDisplay(None)
    if not display:
        print("keys_down: no display", file=sys.stderr)
        return 2
    keys = (ctypes.c_char * 32)()
    x11.XQueryKeymap(display, keys)
    x11.XCloseDisplay(display)
    held = [code for code in range(256) if keys.raw[code // 8] & (1 << (code % 8))]
    for code in held:
        print(code)
    return 1 if held else 0


sys.exit(main())
