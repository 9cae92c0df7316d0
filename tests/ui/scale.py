#!/usr/bin/python3
# SPDX-FileCopyrightText: The Ostavel developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Checks a screenshot of the window's client area taken at a scale factor.
Rectangles are logical "x y width height" as the form description gives them.

  scale.py frames SCALE SHOT.ppm
    The etched frames: along a column and two rows that cross only the
    frames, every line is one shadow pixel followed by one lighter highlight
    pixel, at the device pixel nearest to where its logical row or column
    maps, and nothing else is drawn there (no blur, no doubled lines).
  scale.py field SCALE SHOT.ppm LIST AMOUNT
    The interval list's field (left of its drop button) has the amount box's
    background: the window colour, not a button's face.
  scale.py whole-text SCALE SHOT.ppm BOX LIST
    The same text, shown in the box and in the editable list's typing field,
    is as wide in both, and the list's field colour shows after it before the
    drop button: the list cuts nothing off.
  scale.py logo SCALE SHOT.ppm IMAGE LOGO.ppm
    The logo: every pixel of the bitmap a square of whole device pixels
    (floor(SCALE) wide) of its own colour, at the control's top-left corner."""

import sys

import xsession


def read_ppm(path):
    width, height, pixels = xsession.read_ppm(path)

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


# The lists' drop button (DropButtonWidth in vcl/ComboBox.cpp) and the
# frame beside it, in logical pixels.
DROP_BUTTON = 14
FRAME = 2


def rect(args):
    return [int(v) for v in args[:4]]


def device_rect(r, scale):
    x, y, w, h = r
    return device(x, scale), device(y, scale), device(x + w, scale), device(y + h, scale)


def frames(scale, width, height, pixel):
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


def commonest(pixel, left, top, right, bottom):
    counts = {}
    for y in range(top, bottom):
        for x in range(left, right):
            counts[pixel(x, y)] = counts.get(pixel(x, y), 0) + 1
    return max(counts, key=counts.get)


def field(scale, pixel, lst, amount):
    # Inside the frames, clear of the list's drop button.
    x, y, w, h = lst
    inner = (x + FRAME + 1, y + FRAME + 1, w - DROP_BUTTON - 2 * FRAME - 2, h - 2 * FRAME - 2)
    left, top, right, bottom = device_rect(inner, scale)
    shown = commonest(pixel, left, top, right, bottom)
    ax, ay, aw, ah = amount
    left, top, right, bottom = device_rect((ax + FRAME + 1, ay + FRAME + 1, inner[2], inner[3]), scale)
    expected = commonest(pixel, left, top, right, bottom)
    if shown != expected:
        sys.exit(f"scale {scale}: the interval list's field is {shown}, the amount box's {expected}")
    print(f"scale {scale}: the interval list's field in the entries' colour {shown}")


def columns(pixel, left, top, right, bottom):
    """Each column as "other" (not a pixel of the field's colour in it: a line
    or a button running its whole height), "ink" (dark text pixels in it) or
    "field" (the field's colour, maybe the light fringe of a glyph)."""
    background = commonest(pixel, left, top, right, bottom)
    kinds = []
    for x in range(left, right):
        shades = [pixel(x, y) for y in range(top, bottom)]
        if background not in shades:
            kinds.append("other")
        elif any(sum(p) < 3 * 128 for p in shades):
            kinds.append("ink")
        else:
            kinds.append("field")
    return kinds


def text_extent(kinds):
    """First and last inked column of the text that starts the field, and the
    column where the field ends after it (a line, a button, or its end)."""
    first = kinds.index("ink") if "ink" in kinds else None
    if first is None:
        return None
    end = first
    while end < len(kinds) and kinds[end] != "other":
        end += 1
    last = max(i for i in range(first, end) if kinds[i] == "ink")
    return first, last, end


def whole_text(scale, pixel, box, lst):
    bx, by, bw, bh = box
    lx, ly, lw, lh = lst
    rows = min(bh, lh) - 2 * FRAME - 2
    left, top, right, bottom = device_rect((bx + FRAME, by + FRAME + 1, bw - 2 * FRAME, rows), scale)
    in_box = text_extent(columns(pixel, left, top, right, bottom))
    left, top, right, bottom = device_rect((lx + FRAME, ly + FRAME + 1, lw - 2 * FRAME, rows), scale)
    in_list = text_extent(columns(pixel, left, top, right, bottom))
    if in_box is None or in_list is None:
        sys.exit(f"scale {scale}: no text seen: box {in_box}, list {in_list}")
    box_width = in_box[1] - in_box[0] + 1
    list_width = in_list[1] - in_list[0] + 1
    problems = []
    # The list's field colour shows after the text's last column, before its
    # drop button: the text is not cut off where the typing field ends.
    if in_list[2] - in_list[1] < 2:
        problems.append(f"the text's last column {in_list[1]} touches the field's end {in_list[2]}")
    # Drawn at another fractional position, the same text may come out a
    # column wider or narrower, no more; at a whole scale it is the same.
    slack = 0 if scale == int(scale) else 1
    if abs(box_width - list_width) > slack:
        problems.append(f"the text is {box_width} columns wide in the box, {list_width} in the list")
    if problems:
        sys.exit(f"scale {scale}: " + "; ".join(problems))
    print(f"scale {scale}: the text whole in the list, {list_width} columns "
          f"({box_width} in the box), the field's colour after it")


def logo(scale, pixel, image, logo_path):
    lw, lh, logo_pixel = read_ppm(logo_path)
    size = max(1, int(scale + 1e-6))
    left, top, _, _ = device_rect(image, scale)
    wrong = []
    for y in range(lh * size):
        for x in range(lw * size):
            if pixel(left + x, top + y) != logo_pixel(x // size, y // size):
                wrong.append((x, y))
    if wrong:
        sys.exit(f"scale {scale}: {len(wrong)} device pixels of the logo are not its bitmap's "
                 f"pixels drawn {size} x {size}, first at {wrong[:4]}")
    print(f"scale {scale}: the logo drawn in whole {size} x {size} device pixels")


def main():
    mode, scale = sys.argv[1], float(sys.argv[2])
    width, height, pixel = read_ppm(sys.argv[3])
    args = sys.argv[4:]
    if mode == "frames":
        frames(scale, width, height, pixel)
    elif mode == "field":
        field(scale, pixel, rect(args), rect(args[4:]))
    elif mode == "whole-text":
        whole_text(scale, pixel, rect(args), rect(args[4:]))
    elif mode == "logo":
        logo(scale, pixel, rect(args), args[4])
    else:
        sys.exit(f"scale.py: no check {mode!r}")


main()
