#!/usr/bin/env python3
"""Compares a window's captured pixels with pictures that tockel-render drew.

Usage: same_pixels.py WINDOW.rgb WIDTH HEIGHT RENDERED.rgb...
Each file holds WIDTH x HEIGHT pixels as 8-bit RGB. Exit status 0 when some
rendered picture equals the window on every pixel that is not the key colour
(yellow): the key colour is cut out of the window, so what a capture holds
there is not ours. Otherwise prints the closest count of differing pixels.
"""
import sys

KEY = b"\xff\xff\x00"


def main():
    window_path, width, height, *rendered = sys.argv[1:]
    size = int(width) * int(height) * 3
    window = open(window_path, "rb").read()
    if len(window) != size:
        print(f"window capture holds {len(window)} bytes, not {size}")
        return 1
    best = None
    for path in rendered:
        picture = open(path, "rb").read()
        if len(picture) != size:
            print(f"{path} holds {len(picture)} bytes, not {size}")
            return 1
        differing = sum(
            1
            for i in range(0, size, 3)
            if picture[i:i + 3] != KEY and picture[i:i + 3] != window[i:i + 3]
        )
        if differing == 0:
            return 0
        best = differing if best is None else min(best, differing)
    print(f"{best} pixels differ")
    return 1


sys.exit(main())
