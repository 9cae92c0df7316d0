# SPDX-FileCopyrightText: The Ostavel developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""What the X tests' scripts share: the harness's bounds, waits that poll the
accessibility bus with a bound, keys through xdotool, a walk of the
accessible tree, the program's objects, and screenshots read as PPM."""

import os
import subprocess
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

WHO = os.path.splitext(os.path.basename(sys.argv[0]))[0]


def bound(name):
    value = os.environ.get(f"X11_BOUND_{name.upper()}")
    if value is None:
        sys.exit(f"{WHO}: X11_BOUND_{name.upper()} is not set; run me from the X harness")
    return float(value)


def pump():
    context = GLib.MainContext.default()
    while context.pending():
        context.iteration(False)


def poll(what, condition, wait="step"):
    deadline = time.monotonic() + bound(wait)
    while True:
        pump()
        try:
            value = condition()
        except GLib.GError:
            value = None  # an object went away while it was read
        if value:
            return value
        if time.monotonic() > deadline:
            sys.exit(f"{WHO}: gave up waiting for {what}")
        time.sleep(0.05)


def keys(*names):
    subprocess.run(["xdotool", "key", "--delay", os.environ["X11_TYPE_DELAY"], *names],
                   check=True)


def type_text(text):
    subprocess.run(["xdotool", "type", "--delay", os.environ["X11_TYPE_DELAY"], text],
                   check=True)


def walk(node, depth=0, deepest=14):
    yield node
    if depth > deepest:
        return
    for i in range(node.get_child_count()):
        child = node.get_child_at_index(i)
        if child is not None:
            yield from walk(child, depth + 1, deepest)


def has(node, state):
    return node.get_state_set().contains(state)


def text_of(node):
    if node is None or "Text" not in node.get_interfaces():
        return None
    return Atspi.Text.get_text(node, 0, Atspi.Text.get_character_count(node))


def main_frame():
    """The application and its main window "Ostavel", or (None, None)."""
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        if app is None:
            continue
        for j in range(app.get_child_count()):
            frame = app.get_child_at_index(j)
            if frame is not None and frame.get_name() == "Ostavel":
                return app, frame
    return None, None


class FocusEvents:
    """What a screen reader hears as the focus moves: each object a focus
    event comes from, read at once by `hear` (what a script reads of it)."""

    def __init__(self):
        self.heard = []
        self.listener = Atspi.EventListener.new(self.on_event)
        self.listener.register("object:state-changed:focused")

    def on_event(self, event):
        if event.detail1 != 1 or event.source is None:
            return
        try:
            self.heard.append(self.hear(event.source))
        except GLib.GError:
            pass  # gone again already

    def hear(self, source):
        raise NotImplementedError


def read_ppm(path):
    """Width, height and the RGB bytes of an 8-bit binary PPM."""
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
        sys.exit(f"{WHO}: {path} is not an 8-bit PPM")
    width, height = int(fields[1]), int(fields[2])
    return width, height, data[pos:pos + width * height * 3]
