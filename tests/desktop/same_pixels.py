#!/usr/bin/env python3
"""Compares a window's captured pixels with pictures that tockel-render drew.

Usage: same_pixels.py [--screen] [--shape RECTS] [--under BEFORE.rgb] WINDOW.rgb WIDTH HEIGHT RENDERED.rgb...
Each file holds WIDTH x HEIGHT pixels as 8-bit RGB. Exit status 0 when some
rendered picture equals the window on every pixel that is not the key colour
(yellow): the key colour is cut out of the window, so what a capture holds
there is not ours. Otherwise prints the closest count of differing pixels.
With --screen the capture is of the screen where the window is, and must
also show no key colour at all: the window's shape leaves every key-coloured
pixel out. With --shape, RECTS holds the window's shape ("x y width height"
per line), which must cover exactly the matching picture's pixels that are
not the key colour. With --under, BEFORE holds the screen at the same place
before the window came: the window's capture must show exactly that at
every key-coloured pixel of the matching picture (see-through, with no
shadow or tint); a pixel that does not counts as differing.
"""
import sys

KEY = b"\xff\xff\x00"


def check_shape(shape, picture, width, height):
    """0 when shape is None or covers exactly the picture's visible pixels."""
    if shape is None:
        return 0
    inside = bytearray(width * height)
    for x, y, w, h in shape:
        for row in range(max(y, 0), min(y + h, height)):
            for col in range(max(x, 0), min(x + w, width)):
                inside[row * width + col] = 1
    wrong = sum(
        1
        for i in range(width * height)
        if inside[i] != (picture[3 * i:3 * i + 3] != KEY)
    )
    if wrong:
        print(f"the window's shape differs from its visible pixels at {wrong} pixels")
        return 1
    return 0


def main():
    args = sys.argv[1:]
    screen = args[:1] == ["--screen"]
    if screen:
        args = args[1:]
    shape = None
    if args[:1] == ["--shape"]:
        shape = [tuple(map(int, line.split())) for line in open(args[1])]
        args = args[2:]
    before = None
    if args[:1] == ["--under"]:
        before = open(args[1], "rb").read()
        args = args[2:]
    window_path, width, height, *rendered = args
    size = int(width) * int(height) * 3
    window = open(window_path, "rb").read()
    if len(window) != size:
        print(f"window capture holds {len(window)} bytes, not {size}")
        return 1
    if before is not None and len(before) != size:
        print(f"the screen before the window holds {len(before)} bytes, not {size}")
        return 1
    if screen:
        shown = sum(1 for i in range(0, size, 3) if window[i:i + 3] == KEY)
        if shown:
            print(f"{shown} pixels of the key colour are on the screen")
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
            if (picture[i:i + 3] != KEY and picture[i:i + 3] != window[i:i + 3])
            or (before is not None and picture[i:i + 3] == KEY and window[i:i + 3] != before[i:i + 3])
        )
        if differing == 0:
            return check_shape(shape, picture, int(width), int(height))
        best = differing if best is None else min(best, differing)
    print(f"{best} pixels differ")
    return 1


sys.exit(main())
