#!/usr/bin/python3
"""Generates every picture, icon and the pixel font of resources/.

Usage: make_resources.py [OUTDIR]   (default: the resources/ directory above)

Overview of what is made, in order:
  1. face.bmp    - the blue "C" ring on yellow, the clock's dial body.
  2. logo.bmp    - the Quolmi brush word-mark for the help window.
  3. tockel.ico, tockel-32.png, tockel-16.png - the application icon;
     tockel-48.png to tockel-256.png - the same drawing, larger and smoothed,
     for the desktop's icon theme.
  4. commie.ttf  - the pixel font, built from glyphs.txt next to this script.

Everything is drawn with integer or exactly representable arithmetic and
written byte by byte, so running it again gives identical files on any
machine. No picture library is needed; fontTools builds the font.
"""

import os
import struct
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))

YELLOW = (255, 255, 0)
BLUE = (0, 0, 255)


# --------------------------------------------------------------------------
# File writers
# --------------------------------------------------------------------------

def bmp_bytes(width, height, pixels):
    """A 24-bit bottom-up BMP with the 54-byte headers; pixels[y][x] = (r, g, b)."""
    stride = (width * 3 + 3) & ~3
    pad = bytes(stride - width * 3)
    rows = []
    for y in range(height - 1, -1, -1):
        row = bytearray()
        for (r, g, b) in pixels[y]:
            row += bytes((b, g, r))
        rows.append(bytes(row) + pad)
    data = b"".join(rows)
    ppm = 2834  # 72 dots per inch
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(data), ppm, ppm, 0, 0)
    header = struct.pack("<2sIHHI", b"BM", 14 + len(info) + len(data), 0, 0, 14 + len(info))
    return header + info + data


def png_bytes(width, height, rgba):
    """An RGBA PNG with stored (uncompressed) deflate blocks, so the bytes do
    not depend on the zlib version that happens to be installed."""
    raw = bytearray()
    for y in range(height):
        raw.append(0)
        for px in rgba[y]:
            raw += bytes(px)
    raw = bytes(raw)
    z = bytearray(b"\x78\x01")
    pos = 0
    while True:
        chunk = raw[pos:pos + 65535]
        pos += len(chunk)
        final = 1 if pos >= len(raw) else 0
        z += struct.pack("<BHH", final, len(chunk), 0xFFFF ^ len(chunk)) + chunk
        if final:
            break
    z += struct.pack(">I", zlib.adler32(raw) & 0xFFFFFFFF)

    def chunk_bytes(tag, body):
        return (struct.pack(">I", len(body)) + tag + body
                + struct.pack(">I", zlib.crc32(tag + body) & 0xFFFFFFFF))

    ihdr = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk_bytes(b"IHDR", ihdr)
            + chunk_bytes(b"IDAT", bytes(z)) + chunk_bytes(b"IEND", b""))


# Fixed-code deflate (RFC 1951, block type 1): lengths 3 .. 258 as
# (code, base, extra bits).
LENGTH_CODES = []
for _i, (_base, _extra) in enumerate(
        [(3, 0), (4, 0), (5, 0), (6, 0), (7, 0), (8, 0), (9, 0), (10, 0),
         (11, 1), (13, 1), (15, 1), (17, 1), (19, 2), (23, 2), (27, 2), (31, 2),
         (35, 3), (43, 3), (51, 3), (59, 3), (67, 4), (83, 4), (99, 4), (115, 4),
         (131, 5), (163, 5), (195, 5), (227, 5), (258, 0)]):
    LENGTH_CODES.append((257 + _i, _base, _extra))


class BitWriter:
    def __init__(self):
        self.out = bytearray()
        self.acc = 0
        self.n = 0

    def bits(self, value, count):
        """count bits of value, least significant first."""
        self.acc |= value << self.n
        self.n += count
        while self.n >= 8:
            self.out.append(self.acc & 0xFF)
            self.acc >>= 8
            self.n -= 8

    def code(self, value, count):
        """A Huffman code, sent most significant bit first."""
        for i in range(count - 1, -1, -1):
            self.bits((value >> i) & 1, 1)

    def symbol(self, sym):
        if sym < 144:
            self.code(0x30 + sym, 8)
        elif sym < 256:
            self.code(0x190 + sym - 144, 9)
        elif sym < 280:
            self.code(sym - 256, 7)
        else:
            self.code(0xC0 + sym - 280, 8)

    def done(self):
        if self.n:
            self.out.append(self.acc & 0xFF)
        return bytes(self.out)


def deflate_runs(data):
    """A zlib stream that codes every run of one repeated byte as a match one
    byte back, everything else as literals. Filtered icon rows are mostly such
    runs, and the bytes are ours alone, whatever zlib is installed."""
    w = BitWriter()
    w.bits(1, 1)  # the final block
    w.bits(1, 2)  # fixed codes
    i = 0
    while i < len(data):
        w.symbol(data[i])
        run = 0
        while i + 1 + run < len(data) and data[i + 1 + run] == data[i] and run < 258:
            run += 1
        if run >= 3:
            code, base, extra = max(c for c in LENGTH_CODES if c[1] <= run)
            w.symbol(code)
            w.bits(run - base, extra)
            w.code(0, 5)  # distance 1
            i += 1 + run
        else:
            i += 1
    w.symbol(256)
    return b"\x78\x01" + w.done() + struct.pack(">I", zlib.adler32(data) & 0xFFFFFFFF)


def packed_png_bytes(width, height, rgba):
    """An RGBA PNG whose rows are filtered against the pixel to their left and
    deflated by deflate_runs: a large icon in a few kilobytes."""
    raw = bytearray()
    for y in range(height):
        raw.append(1)  # filter: Sub
        prev = (0, 0, 0, 0)
        for px in rgba[y]:
            raw += bytes((c - p) & 0xFF for c, p in zip(px, prev))
            prev = px

    def chunk_bytes(tag, body):
        return (struct.pack(">I", len(body)) + tag + body
                + struct.pack(">I", zlib.crc32(tag + body) & 0xFFFFFFFF))

    ihdr = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk_bytes(b"IHDR", ihdr)
            + chunk_bytes(b"IDAT", deflate_runs(bytes(raw))) + chunk_bytes(b"IEND", b""))


# --------------------------------------------------------------------------
# 1. Face picture
# --------------------------------------------------------------------------

def make_face():
    """The ring between two circles around (189.5, 188.5), outer radius 188.5,
    inner 97, cut open by the vertical line x = 245.

    A pixel is blue when its centre (x + 0.5, y + 0.5) lies in the ring,
    edges included. Working in half-pixel units keeps every test exact:
    (2x + 1 - 379)^2 + (2y + 1 - 377)^2 against (2 * radius)^2."""
    width, height = 475, 376
    outer2 = 377 * 377
    inner2 = 194 * 194
    pixels = []
    for y in range(height):
        dy = 2 * y + 1 - 377
        row = []
        for x in range(width):
            dx = 2 * x + 1 - 379
            d2 = dx * dx + dy * dy
            blue = x < 245 and inner2 <= d2 <= outer2
            row.append(BLUE if blue else YELLOW)
        pixels.append(row)
    return bmp_bytes(width, height, pixels)


# --------------------------------------------------------------------------
# 2. Logo picture
# --------------------------------------------------------------------------

LOGO_W, LOGO_H = 235, 176
LOGO_BG = (0, 0, 170)
LOGO_SHADOW = (85, 85, 85)

# Colour stops of the letters from top to bottom: (row, colour). Between two
# stops the row's pixels take one colour or the other by an ordered dither,
# so the bands mix over a few rows instead of meeting in a hard line.
LOGO_STOPS = [
    (9, (121, 87, 140)),
    (11, (138, 70, 174)),
    (13, (143, 104, 208)),
    (15, (124, 112, 218)),
    (17, (100, 130, 188)),
    (19, (145, 173, 229)),
    (21, (147, 181, 185)),
    (23, (122, 191, 199)),
    (25, (164, 228, 184)),
    (28, (240, 255, 223)),
    (31, (255, 255, 255)),
    (95, (255, 255, 255)),
    (99, (240, 255, 223)),
    (103, (188, 219, 171)),
    (107, (172, 234, 136)),
    (110, (155, 187, 137)),
    (113, (171, 171, 171)),
    (116, (195, 162, 157)),
    (119, (187, 119, 109)),
    (122, (163, 129, 124)),
    (125, (182, 124, 93)),
    (128, (149, 89, 55)),
    (131, (144, 95, 37)),
    (134, (132, 70, 35)),
    (137, (137, 64, 54)),
    (141, (124, 77, 21)),
    (145, (106, 58, 0)),
    (149, (92, 71, 0)),
    (153, (80, 69, 18)),
]

BAYER4 = [
    [0, 8, 2, 10],
    [12, 4, 14, 6],
    [3, 11, 1, 9],
    [15, 7, 13, 5],
]


def logo_colour(x, y):
    stops = LOGO_STOPS
    if y <= stops[0][0]:
        return stops[0][1]
    for (y0, c0), (y1, c1) in zip(stops, stops[1:]):
        if y0 <= y < y1:
            # Fraction of the way to the next stop in 16ths, against the
            # threshold matrix: the ordered dither.
            t16 = (16 * (y - y0)) // (y1 - y0)
            return c1 if BAYER4[y % 4][x % 4] < t16 else c0
    return stops[-1][1]


def bezier(p0, p1, p2, p3, steps):
    """Points along a cubic Bezier curve, in exact binary fractions."""
    pts = []
    for i in range(steps + 1):
        t = i / steps
        u = 1 - t
        a, b, c, d = u * u * u, 3 * u * u * t, 3 * u * t * t, t * t * t
        pts.append((a * p0[0] + b * p1[0] + c * p2[0] + d * p3[0],
                    a * p0[1] + b * p1[1] + c * p2[1] + d * p3[1]))
    return pts


class Canvas:
    """A 1-bit canvas on which brush strokes are stamped as round dabs."""

    def __init__(self, width, height):
        self.w, self.h = width, height
        self.ink = [[False] * width for _ in range(height)]

    def dab(self, cx, cy, r):
        r2 = r * r
        for y in range(max(0, int(cy - r) - 1), min(self.h, int(cy + r) + 2)):
            dy = y + 0.5 - cy
            for x in range(max(0, int(cx - r) - 1), min(self.w, int(cx + r) + 2)):
                dx = x + 0.5 - cx
                if dx * dx + dy * dy <= r2:
                    self.ink[y][x] = True

    def rect(self, x0, y0, x1, y1):
        for y in range(y0, y1):
            for x in range(x0, x1):
                self.ink[y][x] = True


# The word-mark is designed upright on a baseline at row BASE and then leaned
# forward: a point (x, y) moves right by SLANT * (BASE - y).
BASE = 120
SLANT = 0.25


def lean(p):
    return (p[0] + SLANT * (BASE - p[1]), p[1])


def stroke(canvas, segments, r0, r1):
    """A brush stroke along cubic segments [(p0, p1, p2, p3), ...]; the brush
    swells from radius r0 at the start to r1 at the end, like a loaded brush
    pressed down harder as it travels."""
    pts = []
    for seg in segments:
        pts.extend(bezier(*[lean(p) for p in seg], 48))
    n = len(pts) - 1
    for i, (x, y) in enumerate(pts):
        canvas.dab(x, y, r0 + (r1 - r0) * i / n)


def line(a, b):
    """A straight segment written as a cubic."""
    return (a, (a[0] + (b[0] - a[0]) / 3, a[1] + (b[1] - a[1]) / 3),
            (a[0] + 2 * (b[0] - a[0]) / 3, a[1] + 2 * (b[1] - a[1]) / 3), b)


def draw_wordmark(c):
    top, xh = 83, 120  # centre lines of the small letters' tops and feet
    mid = (top + xh) / 2
    r = 4.5  # the brush

    # Q: a tall bowl reaching up to row 15, its tail sweeping out below the line.
    qx0, qx1, qtop = 11, 55, 20
    stroke(c, [((33, qtop), (14, qtop), (qx0, 48), (qx0, 72)),
               ((qx0, 72), (qx0, 98), (16, xh), (33, xh)),
               ((33, xh), (50, xh), (qx1, 98), (qx1, 72)),
               ((qx1, 72), (qx1, 46), (52, qtop), (33, qtop))], r + 0.5, r + 0.5)
    stroke(c, [((34, 100), (44, 112), (54, 128), (68, 147))], 3.0, r + 1.5)

    # u
    stroke(c, [line((65, top), (65, 110)),
               ((65, 110), (65, 117), (69, xh), (75, xh)),
               ((75, xh), (82, xh), (86, 112), (86, 101))], r, r)
    stroke(c, [line((87, top), (87, xh))], r, r + 0.5)

    # o
    stroke(c, [((105, top), (96, top), (95, 94), (95, mid)),
               ((95, mid), (95, 111), (97, xh), (105, xh)),
               ((105, xh), (114, xh), (115, 111), (115, mid)),
               ((115, mid), (115, 94), (114, top), (105, top))], r, r)

    # l: the tallest stroke, from row 9.
    stroke(c, [line((128, 13.5), (128, 110)),
               ((128, 110), (128, 117), (130, xh), (136, xh))], r, r + 0.5)

    # m
    stroke(c, [line((144, top + 3), (144, xh))], r, r + 0.5)
    stroke(c, [((144, 95), (145, 86), (149, top), (154, top)),
               ((154, top), (160, top), (162, 88), (162, 97)),
               line((162, 97), (162, xh))], r, r + 0.5)
    stroke(c, [((162, 95), (163, 86), (167, top), (172, top)),
               ((172, top), (178, top), (180, 88), (180, 97)),
               line((180, 97), (180, xh))], r, r + 0.5)

    # i, whose foot flicks out into a long brush tail.
    stroke(c, [line((190, top), (190, 112)),
               ((190, 112), (190, 126), (196, 138), (206, 148))], r, 3.0)
    c.dab(*lean((191, 66)), r + 1)


# The speed bar through the letters: a slit of background above it, the bar,
# and its shadow underneath, all running across the whole word.
BAR_SLIT, BAR_ROWS, BAR_SHADOW = 88, (89, 90), 91
BAR_X0, BAR_X1 = 12, 210


def make_logo():
    c = Canvas(LOGO_W, LOGO_H)
    draw_wordmark(c)
    ink = c.ink
    for x in range(BAR_X0, BAR_X1 + 1):
        ink[BAR_SLIT][x] = False
        for y in BAR_ROWS:
            ink[y][x] = True
    pixels = []
    for y in range(LOGO_H):
        row = []
        for x in range(LOGO_W):
            if ink[y][x]:
                row.append(logo_colour(x, y))
            elif (x >= 2 and ink[y][x - 2]) or (x >= 1 and ink[y][x - 1]) \
                    or (y >= 1 and x >= 1 and ink[y - 1][x - 1]):
                # The drop shadow: light falls from the upper left.
                row.append(LOGO_SHADOW)
            else:
                row.append(LOGO_BG)
        pixels.append(row)
    return bmp_bytes(LOGO_W, LOGO_H, pixels), pixels


# --------------------------------------------------------------------------
# 3. Icons
# --------------------------------------------------------------------------

C_BODY, C_LIGHT, C_DARK = (22, 34, 154), (54, 66, 184), (12, 22, 122)
F_BODY, F_LIGHT, F_DARK = (192, 17, 17), (198, 71, 71), (157, 11, 11)


def icon_shapes(size):
    """Which pixels belong to the C (1), the upper flag (1) and the lower flag
    (2) in a size x size icon; 0 is transparent. The 16-pixel icon is drawn
    on its own grid; every other size is the 32-pixel drawing scaled, so the
    large icons keep its proportions exactly."""
    grid = [[0] * size for _ in range(size)]
    if size == 16:
        cx2, cy2, outer2, inner2, cut = 15, 15, 15 * 15, 8 * 8, 10
        upper, lower = (10, 4, 6), (10, 8, 10)
        scale = 1
    else:
        # In the 32-pixel drawing: ring about (16, 16) from radius 8.5 to 16,
        # cut at column 19; flags in rows 9 to 14 and 17 to 22. Distances
        # are in half pixels, compared squared and multiplied by 32 * 32.
        cx2 = cy2 = size
        outer2, inner2, scale = 32 * 32 * size * size, 17 * 17 * size * size, 32 * 32
        cut = (19 * size + 16) // 32
        upper = (cut, 9 * size // 32, 15 * size // 32 - 1)
        lower = (cut, 17 * size // 32, 23 * size // 32 - 1)
    for y in range(size):
        for x in range(cut):
            dx, dy = 2 * x + 1 - cx2, 2 * y + 1 - cy2
            if inner2 <= scale * (dx * dx + dy * dy) <= outer2:
                grid[y][x] = 1
    # Upper flag: top edge to the border, right end slanting down-left.
    x0, y0, y1 = upper
    for y in range(y0, y1 + 1):
        for x in range(x0, size - (y - y0)):
            grid[y][x] = 1
    # Lower flag: bottom edge to the border, right end slanting down-right.
    x0, y0, y1 = lower
    for y in range(y0, y1 + 1):
        for x in range(x0, size - (y1 - y)):
            grid[y][x] = 2
    return grid


def same_runs(grid, size, dx, dy):
    """For every pixel, how many pixels of its own shape follow it in a row
    in the direction (dx, dy), up to the border."""
    runs = [[0] * size for _ in range(size)]
    ys = range(size) if dy <= 0 else range(size - 1, -1, -1)
    xs = range(size) if dx <= 0 else range(size - 1, -1, -1)
    for y in ys:
        for x in xs:
            nx, ny = x + dx, y + dy
            if 0 <= nx < size and 0 <= ny < size and grid[ny][nx] == grid[y][x]:
                runs[y][x] = runs[ny][nx] + 1
    return runs


def icon_pixels(size, bevel=1):
    """RGB or None (transparent) per pixel, bevelled: light within bevel
    pixels of an outline that faces up or left, dark within bevel pixels of
    one that faces down or right."""
    grid = icon_shapes(size)
    up, left = same_runs(grid, size, 0, -1), same_runs(grid, size, -1, 0)
    down, right = same_runs(grid, size, 0, 1), same_runs(grid, size, 1, 0)

    out = []
    for y in range(size):
        row = []
        for x in range(size):
            v = grid[y][x]
            if v == 0:
                row.append(None)
                continue
            body, light, dark = (C_BODY, C_LIGHT, C_DARK) if v == 1 else (F_BODY, F_LIGHT, F_DARK)
            if v == 2:  # the red flag bevels top and bottom only
                if up[y][x] < bevel:
                    row.append(light)
                elif down[y][x] < bevel:
                    row.append(dark)
                else:
                    row.append(body)
            elif up[y][x] < bevel or left[y][x] < bevel:
                row.append(light)
            elif down[y][x] < bevel or right[y][x] < bevel:
                row.append(dark)
            else:
                row.append(body)
        out.append(row)
    return out


ICON_PALETTE = [(0, 0, 0), C_BODY, C_LIGHT, C_DARK, F_BODY, F_LIGHT, F_DARK]


def ico_image(size):
    """One classic icon image: 40-byte info header with doubled height, a
    256-entry palette, 8-bit indices bottom-up, then the 1-bit AND mask."""
    px = icon_pixels(size)
    palette = b"".join(bytes((b, g, r, 0)) for (r, g, b) in ICON_PALETTE)
    palette += bytes(4 * (256 - len(ICON_PALETTE)))
    xor = bytearray()
    mask = bytearray()
    mask_stride = ((size + 31) // 32) * 4
    for y in range(size - 1, -1, -1):
        row = px[y]
        xor += bytes(0 if p is None else ICON_PALETTE.index(p) for p in row)
        xor += bytes((-size) % 4)
        bits = bytearray(mask_stride)
        for x, p in enumerate(row):
            if p is None:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    info = struct.pack("<IiiHHIIiiII", 40, size, 2 * size, 1, 8, 0,
                       len(xor) + len(mask), 0, 0, 0, 0)
    return info + palette + bytes(xor) + bytes(mask)


def make_ico():
    images = [ico_image(32), ico_image(16)]
    head = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    entries = b""
    for size, img in zip((32, 16), images):
        entries += struct.pack("<BBBBHHII", size, size, 0, 0, 1, 8, len(img), offset)
        offset += len(img)
    return head + entries + b"".join(images)


def make_png(size):
    px = icon_pixels(size)
    rgba = [[(0, 0, 0, 0) if p is None else p + (255,) for p in row] for row in px]
    return png_bytes(size, size, rgba)


SMOOTH = 4  # samples per pixel across and down in the large icons


def make_smooth_png(size):
    """A large icon for the desktop's icon theme: the 32-pixel drawing scaled,
    drawn SMOOTH times finer and averaged, so the ring's edge is smooth rather
    than stepped. The bevel keeps its width of 1/32 of the icon."""
    fine = size * SMOOTH
    px = icon_pixels(fine, bevel=fine // 32)
    n = SMOOTH * SMOOTH
    rgba = []
    for y in range(size):
        row = []
        for x in range(size):
            samples = [px[y * SMOOTH + j][x * SMOOTH + i]
                       for j in range(SMOOTH) for i in range(SMOOTH)]
            shown = [p for p in samples if p is not None]
            if not shown:
                row.append((0, 0, 0, 0))
                continue
            k = len(shown)
            # Colour averaged over the covered samples, coverage as alpha,
            # both rounded half up in whole numbers.
            rgb = tuple((2 * sum(p[c] for p in shown) + k) // (2 * k) for c in range(3))
            row.append(rgb + ((510 * k + n) // (2 * n),))
        rgba.append(row)
    return packed_png_bytes(size, size, rgba)


# --------------------------------------------------------------------------
# 4. Pixel font
# --------------------------------------------------------------------------

UNITS_PER_EM = 2000
SQUARE = 200            # one font pixel
ADVANCE = 8 * SQUARE
ASCENT = 9 * SQUARE     # the 8 glyph rows stand on the baseline, one row above
DESCENT = 1 * SQUARE    # and one row below them make a 10-pixel cell
FAMILY = "Commodore 64 Pixeled"
NOTICE = "Copyright (c) Quolmi. Pixel font drawn for Tockel."


def read_glyphs(path):
    """{code point: [8 strings of 8 '#'/'.']} from the glyph source."""
    glyphs = {}
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    i = 0
    while i < len(lines):
        line = lines[i]
        if line.startswith("char "):
            code = int(line.split()[1], 16)
            rows = lines[i + 1:i + 9]
            if len(rows) != 8 or any(len(r) != 8 or set(r) - set("#.") for r in rows):
                raise ValueError(f"{path}:{i + 1}: glyph 0x{code:X} needs 8 rows of 8 '#'/'.'")
            if code in glyphs:
                raise ValueError(f"{path}:{i + 1}: glyph 0x{code:X} twice")
            glyphs[code] = rows
            i += 9
        else:
            if line and not line.startswith("#"):
                raise ValueError(f"{path}:{i + 1}: unexpected line {line!r}")
            i += 1
    return glyphs


def outline(rows):
    """The outline of the union of a bitmap's squares as closed contours,
    clockwise around ink as TrueType wants, in font units.

    Every square contributes its four edges clockwise; an edge shared by two
    squares appears once each way and cancels. The rest chain into loops.
    Where two squares touch only at a corner the chain turns right, which
    keeps them as separate contours."""
    edges = {}
    for r, row in enumerate(rows):
        for c, ch in enumerate(row):
            if ch != "#":
                continue
            # Font y grows upwards; row 7 stands on the baseline.
            x0, x1 = c, c + 1
            y0, y1 = 7 - r, 8 - r
            for a, b in (((x0, y0), (x0, y1)), ((x0, y1), (x1, y1)),
                         ((x1, y1), (x1, y0)), ((x1, y0), (x0, y0))):
                if (b, a) in edges:
                    del edges[(b, a)]
                else:
                    edges[(a, b)] = True
    starts = {}
    for (a, b) in edges:
        starts.setdefault(a, []).append(b)
    contours = []
    remaining = set(edges)
    while remaining:
        first = min(remaining)
        a, b = first
        loop = [a]
        remaining.discard(first)
        while b != loop[0]:
            loop.append(b)
            d_in = (b[0] - a[0], b[1] - a[1])
            options = [n for n in starts[b] if (b, n) in remaining]
            if len(options) > 1:
                # Turn right: the outgoing direction is the incoming one
                # rotated clockwise, (dx, dy) -> (dy, -dx).
                want = (b[0] + d_in[1], b[1] - d_in[0])
                nxt = want if want in options else sorted(options)[0]
            else:
                nxt = options[0]
            remaining.discard((b, nxt))
            a, b = b, nxt
        # Drop the corners that lie on a straight run.
        pts = []
        n = len(loop)
        for i in range(n):
            p, q, s = loop[i - 1], loop[i], loop[(i + 1) % n]
            if (q[0] - p[0]) * (s[1] - q[1]) != (q[1] - p[1]) * (s[0] - q[0]):
                pts.append(q)
        # Start each contour at its lowest-leftmost point for a stable order.
        k = pts.index(min(pts, key=lambda p: (p[1], p[0])))
        pts = pts[k:] + pts[:k]
        contours.append([(x * SQUARE, y * SQUARE) for (x, y) in pts])
    contours.sort(key=lambda cs: (min(p[1] for p in cs), min(p[0] for p in cs)))
    return contours


def notdef_rows():
    return ["#######.", "#.....#.", "#.....#.", "#.....#.",
            "#.....#.", "#.....#.", "#######.", "........"]


def glyph_name(code):
    if code == 0x20:
        return "space"
    return "uni%04X" % code


def make_font(glyph_path):
    from fontTools.fontBuilder import FontBuilder
    from fontTools.pens.ttGlyphPen import TTGlyphPen
    from fontTools.ttLib import newTable
    from fontTools.ttLib.tables import ttProgram

    glyphs = read_glyphs(glyph_path)
    codes = sorted(glyphs)
    order = [".notdef"] + [glyph_name(c) for c in codes]
    bitmaps = {".notdef": notdef_rows()}
    for c in codes:
        bitmaps[glyph_name(c)] = glyphs[c]

    fb = FontBuilder(UNITS_PER_EM, isTTF=True)
    fb.font.recalcTimestamp = False
    fb.setupGlyphOrder(order)
    fb.setupCharacterMap({c: glyph_name(c) for c in codes})

    glyf = {}
    for name in order:
        pen = TTGlyphPen(None)
        for contour in outline(bitmaps[name]):
            pen.moveTo(contour[0])
            for p in contour[1:]:
                pen.lineTo(p)
            pen.closePath()
        glyf[name] = pen.glyph()
    fb.setupGlyf(glyf)

    metrics = {}
    for name in order:
        xs = [p[0] for contour in outline(bitmaps[name]) for p in contour]
        metrics[name] = (ADVANCE, min(xs) if xs else 0)
    fb.setupHorizontalMetrics(metrics)
    fb.setupHorizontalHeader(ascent=ASCENT, descent=-DESCENT, lineGap=0)
    fb.setupNameTable({
        "copyright": NOTICE,
        "familyName": FAMILY,
        "styleName": "Regular",
        "uniqueFontIdentifier": FAMILY,
        "fullName": FAMILY,
        "psName": FAMILY.replace(" ", ""),
        "version": "1.1",
        "manufacturer": "Quolmi",
    })
    fb.setupOS2(
        version=4,
        usWeightClass=400,
        usWidthClass=5,
        fsType=0,
        achVendID="QLMI",
        sTypoAscender=ASCENT,
        sTypoDescender=-DESCENT,
        sTypoLineGap=0,
        usWinAscent=ASCENT,
        usWinDescent=DESCENT,
        sxHeight=5 * SQUARE,
        sCapHeight=7 * SQUARE,
        fsSelection=0x40 | 0x80,  # REGULAR, USE_TYPO_METRICS
        ulCodePageRange1=1,       # Latin 1
    )
    fb.font["OS/2"].recalcUnicodeRanges(fb.font)
    fb.setupPost(isFixedPitch=1, underlinePosition=-SQUARE, underlineThickness=SQUARE)

    # Hinting would only nudge squares that already sit on the pixel grid at
    # the sizes that matter; this program turns on dropout control and
    # nothing else, so no auto-hinter gets to "improve" the glyphs.
    prep = ttProgram.Program()
    prep.fromAssembly(["PUSHW[ ]", "511", "SCANCTRL[ ]", "PUSHB[ ]", "4", "SCANTYPE[ ]"])
    fb.font["prep"] = newTable("prep")
    fb.font["prep"].program = prep
    fb.setupMaxp()
    maxp = fb.font["maxp"]
    maxp.maxZones = 2
    maxp.maxStackElements = 8

    head = fb.font["head"]
    head.fontRevision = 1.1
    # A fixed date (2001-01-01) keeps the file the same on every build.
    head.created = head.modified = 3061152000
    head.macStyle = 0
    head.flags = 0x000B  # baseline at y=0, lsb at x=0, integer ppem

    import io
    buf = io.BytesIO()
    fb.font.save(buf)
    return buf.getvalue()


# --------------------------------------------------------------------------

def main(argv):
    out = argv[1] if len(argv) > 1 else os.path.dirname(HERE)
    os.makedirs(out, exist_ok=True)
    files = {
        "face.bmp": make_face(),
        "logo.bmp": make_logo()[0],
        "tockel.ico": make_ico(),
        "tockel-32.png": make_png(32),
        "tockel-16.png": make_png(16),
        "tockel-48.png": make_smooth_png(48),
        "tockel-64.png": make_smooth_png(64),
        "tockel-128.png": make_smooth_png(128),
        "tockel-256.png": make_smooth_png(256),
        "commie.ttf": make_font(os.path.join(HERE, "glyphs.txt")),
    }
    for name, data in files.items():
        with open(os.path.join(out, name), "wb") as f:
            f.write(data)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
