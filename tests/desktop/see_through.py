#!/usr/bin/env python3
"""Tells how much of what lay behind a window still shows through it.

Usage: see_through.py BEFORE.rgb AFTER.rgb WIDTH HEIGHT RENDERED.rgb...
Each file holds WIDTH x HEIGHT pixels as 8-bit RGB, of the same place on the
screen: BEFORE taken before the window appeared, AFTER while it shows, each
RENDERED a picture of what the window may be drawing (tockel-render's). The
picture that matches AFTER best on its own pixels is taken; at its pixels in
the key colour (yellow) the window is see-through, so AFTER must equal
BEFORE there: a shadow or a box that the window manager draws changes them.
Prints the share of key-colour pixels unchanged, and the largest change;
exit status 0 when at least the share asked for (MIN_SHARE, default 0.99)
is unchanged.
"""
import os
import sys

KEY = b"\xff\xff\x00"


def main():
    before_path, after_path, width, height, *rendered = sys.argv[1:]
    size = int(width) * int(height) * 3
    before = open(before_path, "rb").read()
    after = open(after_path, "rb").read()
    pictures = [open(p, "rb").read() for p in rendered]
    for name, data in [(before_path, before), (after_path, after)] + list(zip(rendered, pictures)):
        if len(data) != size:
            print(f"{name} holds {len(data)} bytes, not {size}")
            return 1

    def own_differences(picture):
        return sum(
            1
            for i in range(0, size, 3)
            if picture[i:i + 3] != KEY and picture[i:i + 3] != after[i:i + 3]
        )

    picture = min(pictures, key=own_differences)
    key_pixels = [i for i in range(0, size, 3) if picture[i:i + 3] == KEY]
    if not key_pixels:
        print("the picture has no key-colour pixels")
        return 1
    changed = [i for i in key_pixels if after[i:i + 3] != before[i:i + 3]]
    largest = max((max(abs(after[i + k] - before[i + k]) for k in range(3)) for i in changed), default=0)
    share = 1 - len(changed) / len(key_pixels)
    print(f"{share:.2%} of {len(key_pixels)} see-through pixels unchanged, largest change {largest}")
    return 0 if share >= float(os.environ.get("MIN_SHARE", "0.99")) else 1


sys.exit(main())
