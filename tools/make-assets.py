#!/usr/bin/env python3
# SPDX-FileCopyrightText: The Ostavel developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Makes the window's pictures: the logo bitmap and the application icon.

Usage: tools/make-assets.py [--help]

    tools/make-assets.py            # writes ui/assets/logo.bmp and ui/assets/MAINICON.ico

The logo is a 61 x 11 Windows bitmap, 24 bits per pixel, uncompressed (2078
bytes); the icon one 32 x 32 image in 16 colours (766 bytes as a .ico file).
Both are drawn here pixel by pixel, so the files come out the same every time.
"""
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.join(HERE, "..", "ui", "assets")

# 5 x 7 capitals for the logo's name.
GLYPHS = {
    "B": ["1111.", "1...1", "1...1", "1111.", "1...1", "1...1", "1111."],
    "R": ["1111.", "1...1", "1...1", "1111.", "1.1..", "1..1.", "1...1"],
    "E": ["11111", "1....", "1....", "1111.", "1....", "1....", "11111"],
    "L": ["1....", "1....", "1....", "1....", "1....", "1....", "11111"],
    "M": ["1...1", "11.11", "1.1.1", "1.1.1", "1...1", "1...1", "1...1"],
    "A": [".111.", "1...1", "1...1", "11111", "1...1", "1...1", "1...1"],
    "K": ["1...1", "1..1.", "1.1..", "11...", "1.1..", "1..1.", "1...1"],
}


def logo_pixels():
    """Rows top to bottom of (r, g, b): white name on a blue band, gold edge."""
    width, height = 61, 11
    blue, gold, white = (0, 51, 153), (255, 204, 0), (255, 255, 255)
    rows = [[blue] * width for _ in range(height)]
    for x in range(width):
        rows[height - 1][x] = gold
    x0 = (width - (8 * 6 - 1)) // 2
    for i, letter in enumerate("BRELMARK"):
        for y, line in enumerate(GLYPHS[letter]):
            for dx, bit in enumerate(line):
                if bit == "1":
                    rows[1 + y][x0 + i * 6 + dx] = white
    return rows


def bmp24(rows):
    height, width = len(rows), len(rows[0])
    stride = (width * 3 + 3) & ~3
    data = bytearray()
    for row in reversed(rows):  # bottom-up
        line = bytearray()
        for r, g, b in row:
            line += bytes((b, g, r))
        line += b"\0" * (stride - len(line))
        data += line
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(data), 3780, 3780, 0, 0)
    header = struct.pack("<2sIHHI", b"BM", 14 + len(info) + len(data), 0, 0, 14 + len(info))
    return header + info + bytes(data)


# The 16 colours of the classic palette.
PALETTE = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
BLACK, OLIVE, SILVER, YELLOW, NAVY, WHITE = 0, 3, 7, 11, 4, 15


def icon_pixels():
    """32 x 32 palette indices (None: transparent), top to bottom: a gold coin
    with a percent sign."""
    size = 32
    pixels = [[None] * size for _ in range(size)]
    cx = cy = 15.5
    for y in range(size):
        for x in range(size):
            d2 = (x - cx) ** 2 + (y - cy) ** 2
            if d2 <= 15.5 ** 2:
                pixels[y][x] = OLIVE if d2 > 13.5 ** 2 else YELLOW
    # The percent sign: two rings and a stroke.
    for ox, oy in ((10, 10), (21, 21)):
        for y in range(oy - 3, oy + 4):
            for x in range(ox - 3, ox + 4):
                d2 = (x - ox) ** 2 + (y - oy) ** 2
                if 4 <= d2 <= 10:
                    pixels[y][x] = NAVY
    for i in range(8, 24):
        for t in (0, 1):
            pixels[31 - i - t][i] = NAVY
    return pixels


def ico4(pixels):
    size = len(pixels)
    xor = bytearray()
    and_mask = bytearray()
    for row in reversed(pixels):  # bottom-up
        for x in range(0, size, 2):
            a, b = (row[x] or 0), (row[x + 1] or 0)
            xor.append((a << 4) | b)
        bits = 0
        for x, p in enumerate(row):
            if p is None:
                bits |= 1 << (size - 1 - x)
        and_mask += struct.pack(">I", bits)
    palette = b"".join(bytes((b, g, r, 0)) for r, g, b in PALETTE)
    info = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 4, 0, len(xor) + len(and_mask), 0, 0, 16, 0)
    image = info + palette + bytes(xor) + bytes(and_mask)
    directory = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", size, size, 16, 0, 1, 4, len(image), 6 + 16)
    return directory + entry + image


def main():
    os.makedirs(ASSETS, exist_ok=True)
    logo = bmp24(logo_pixels())
    icon = ico4(icon_pixels())
    assert len(logo) == 2078, len(logo)
    assert len(icon) == 766, len(icon)
    for name, data in (("logo.bmp", logo), ("MAINICON.ico", icon)):
        with open(os.path.join(ASSETS, name), "wb") as f:
            f.write(data)
    return 0


if __name__ == "__main__":
    if len(sys.argv) > 1:
        if sys.argv[1:] in (["-h"], ["--help"]):
            print(__doc__.strip())
            sys.exit(0)
        print("make-assets.py: takes no arguments; try --help", file=sys.stderr)
        sys.exit(2)
    sys.exit(main())
