#!/usr/bin/python3
# SPDX-FileCopyrightText: The Ostavel developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes down, from the X server's own events, where the root's windows are
created, moved, mapped and what they are reparented into, one line each:

  listening
  create WINDOW X Y WIDTH HEIGHT
  configure WINDOW X Y WIDTH HEIGHT
  map WINDOW X Y WIDTH HEIGHT
  reparent WINDOW PARENT

Windows are in hexadecimal as xdotool and xwininfo write them (in decimal)
read them: 0x... . Runs until it is ended."""

import sys

from Xlib import X, display


def main():
    screen = display.Display()
    root = screen.screen().root
    root.change_attributes(event_mask=X.SubstructureNotifyMask)
    screen.sync()
    print("listening", flush=True)
    where = {}
    while True:
        event = screen.next_event()
        if event.type == X.CreateNotify:
            where[event.window.id] = (event.x, event.y, event.width, event.height)
            print("create", hex(event.window.id), *where[event.window.id], flush=True)
        elif event.type == X.ConfigureNotify:
            where[event.window.id] = (event.x, event.y, event.width, event.height)
            print("configure", hex(event.window.id), *where[event.window.id], flush=True)
        elif event.type == X.MapNotify:
            geometry = where.get(event.window.id)
            if geometry is None:
                g = event.window.get_geometry()
                geometry = (g.x, g.y, g.width, g.height)
            print("map", hex(event.window.id), *geometry, flush=True)
        elif event.type == X.ReparentNotify:
            print("reparent", hex(event.window.id), hex(event.parent.id), flush=True)


try:
    main()
except KeyboardInterrupt:
    sys.exit(0)
