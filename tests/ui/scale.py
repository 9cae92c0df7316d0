#!/usr/bin/python3
# SPDX-FileCopyrightText: The Ostavel developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Checks the etched frames in a screenshot of the window's client area taken
at a scale factor: along a column and two rows that cross only the frames,
every line is one shadow pixel followed by one lighter highlight pixel, at the
device pixel nearest to where its logical row or column maps, and nothing
else is drawn there (no blur, no doubled lines).

  scale.py SCALE SCREENSHOT.ppm"""

import sys


def read_ppm(path):
    with open(path, "rb") as f:
        data = f.read()
    fields = []
    pos = 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        if data[pos:pos + 1] == b"#":
            pos = data.index(b"\n", pos)
            continue
        end = pos
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[pos:end])
        pos = end
    pos += 1
    if fields[0] != b"P6" or fields[3] != b"255":
        sys.exit(f"scale: {path} is not an 8-bit PPM")
    width, height = int(fields[1]), int(fields[2])
    pixels = data[pos:pos + width * height * 3]

    def pixel(x, y):
        i = (y * width + x) * 3
        return tuple(pixels[i:i + 3])

    return width, height, pixel


def device(logical, scale):
    # The device pixel nearest to a logical position, as the frames place it.
    return int(logical * scale + 0.5)


def lines(samples):
    """Start indices of the lines among samples, or an error text."""
    background = samples[0]
    found = []
    i = 0
    while i < len(samples):
        if samples[i] == background:
            i += 1
            continue
        run = i
        while i < len(samples) and samples[i] != background:
            i += 1
        colours = samples[run:i]
        if len(colours) != 2 or sum(colours[0]) >= sum(colours[1]):
            return f"at {run}: {len(colours)} pixels {colours[:6]}, expected a shadow and a highlight"
        found.append(run)
    return found


def main():
    scale = float(sys.argv[1])
    width, height, pixel = read_ppm(sys.argv[2])
    problems = []
    # Column 16 crosses only the frames' horizontal lines (rows 8, 175, 247)
    # down to row 252; rows 12 and 180 cross only their vertical lines.
    checks = [
        ("column 16", [pixel(device(16, scale), y) for y in range(device(252, scale))],
         [8, 175, 247]),
        ("row 12", [pixel(x, device(12, scale)) for x in range(width)], [8, 287]),
        ("row 180", [pixel(x, device(180, scale)) for x in range(width)], [8, 287]),
    ]
    for what, samples, logical in checks:
        found = lines(samples)
        expected = [device(p, scale) for p in logical]
        if found != expected:
            problems.append(f"{what}: lines at {found}, expected {expected}")
    if problems:
        sys.exit(f"scale {scale}: " + "; ".join(problems))
    print(f"scale {scale}: frames drawn in one-pixel lines at the expected device pixels")


main()
