#!/usr/bin/env python3
# SPDX-FileCopyrightText: The Ostavel developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes the app's maskable icon as SVG: the icon drawn within the middle
four fifths, which every mask shape leaves whole, on a background that fills
the square to its edges.

Usage: make-maskable.py ICON_SVG OUT_SVG
"""

import sys
import xml.etree.ElementTree as ET

SVG = "http://www.w3.org/2000/svg"


def main(argv):
    if len(argv) == 2 and argv[1] in ("-h", "--help"):
        print(__doc__.strip())
        return
    if len(argv) != 3:
        raise SystemExit(__doc__.strip())
    ET.register_namespace("", SVG)
    icon = ET.parse(argv[1]).getroot()
    x, y, width, height = (float(v) for v in icon.get("viewBox").split())
    out = ET.Element(f"{{{SVG}}}svg", {"width": "512", "height": "512", "viewBox": "0 0 512 512"})
    ET.SubElement(out, f"{{{SVG}}}rect", {"width": "512", "height": "512", "fill": "#f0f0f0"})
    scale = 512 * 0.8 / max(width, height)
    group = ET.SubElement(out, f"{{{SVG}}}g", {
        "transform": f"translate({256 - scale * (x + width / 2)} {256 - scale * (y + height / 2)}) scale({scale})"})
    for child in icon:
        if child.tag != f"{{{SVG}}}title":
            group.append(child)
    ET.ElementTree(out).write(argv[2], encoding="utf-8", xml_declaration=True)


if __name__ == "__main__":
    main(sys.argv)
