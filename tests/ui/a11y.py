#!/usr/bin/python3
# SPDX-FileCopyrightText: The Ostavel developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Reads the running window as a screen reader does, over the accessibility
bus: every entry, list and result box by its caption, the buttons by their
captions, the result boxes read-only. Then it starts "Berechnen" through the
button's accessible action and reads the results back.

  a11y.py keys-typed-file
Waits (bounded) for the window, checks the tree, then waits for the file
named on its command line to exist: the shell script types the entries
meanwhile and creates it. Exit 0 when all is right, 1 with a list of what is
not."""

import os
import sys
import time
import warnings

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

# get_action_name is marked deprecated, with no replacement in this version.
warnings.simplefilter("ignore", DeprecationWarning)

BOUND = 60.0  # seconds for any one wait; generous for a loaded machine


def poll(what, condition):
    deadline = time.monotonic() + BOUND
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            sys.exit(f"a11y: gave up waiting for {what}")
        time.sleep(0.1)


def walk(node, depth=0):
    yield node
    if depth > 12:
        return
    for i in range(node.get_child_count()):
        child = node.get_child_at_index(i)
        if child is not None:
            yield from walk(child, depth + 1)


def the_window():
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        if app is None:
            continue
        for j in range(app.get_child_count()):
            frame = app.get_child_at_index(j)
            if frame is not None and frame.get_name() == "Ostavel":
                return frame
    return None


def text_of(node):
    if "Text" not in node.get_interfaces():
        return None
    return Atspi.Text.get_text(node, 0, Atspi.Text.get_character_count(node))


def has(node, state):
    return node.get_state_set().contains(state)


def main():
    typed_marker = sys.argv[1]
    window = poll("the window on the accessibility bus", the_window)
    problems = []

    def expect(condition, message):
        if not condition:
            problems.append(message)

    def whole_tree():
        # The tree is complete once both buttons are in it.
        seen = list(walk(window))
        buttons = [n for n in seen if n.get_role() == Atspi.Role.PUSH_BUTTON]
        return seen if len(buttons) >= 2 else None

    nodes = poll("the window's controls", whole_tree)
    by_role = {}
    for node in nodes:
        by_role.setdefault(node.get_role(), []).append(node)

    def named(role, name):
        found = [n for n in by_role.get(role, []) if n.get_name() == name]
        expect(len(found) == 1, f"{len(found)} {Atspi.role_get_name(role)} named {name!r}, "
               f"expected one; named ones: "
               f"{sorted(n.get_name() for n in by_role.get(role, []))}")
        return found[0] if found else None

    texts = Atspi.Role.TEXT
    amount = named(texts, "Anlage-Betrag in EUR:")
    # The editable lists: their typing fields, inside the list, carry the caption.
    lists = {}
    for caption in ("Anlage-Dauer in Tagen:", "Zinssatz pro Jahr in Prozent:"):
        field = named(texts, caption)
        lists[caption] = field
        if field is not None:
            parent = field.get_parent()
            expect(parent is not None and parent.get_role() == Atspi.Role.COMBO_BOX,
                   f"the field {caption!r} is not inside a combo box")
    interval = named(Atspi.Role.COMBO_BOX, "Zinsverrechnung:")
    yield_box = named(texts, "Rendite in Prozent:")
    interest = named(texts, "Zinsertrag in EUR:")
    calculate = named(Atspi.Role.PUSH_BUTTON, "Berechnen")
    named(Atspi.Role.PUSH_BUTTON, "schliessen")

    for field, caption in [(amount, "amount")] + [(f, c) for c, f in lists.items()]:
        if field is not None:
            expect(has(field, Atspi.StateType.EDITABLE), f"{caption} is not editable")
            expect(not has(field, Atspi.StateType.READ_ONLY), f"{caption} is read-only")
    for field, caption in ((yield_box, "Rendite"), (interest, "Zinsertrag")):
        if field is not None:
            expect(has(field, Atspi.StateType.READ_ONLY), f"{caption} is not read-only")
            expect(text_of(field) == "0", f"{caption} holds {text_of(field)!r} at start")
    if problems or calculate is None:
        sys.exit("a11y: " + "\n  ".join(problems))

    # The entries of worked row 11 are typed by the script meanwhile.
    print("tree checked", flush=True)
    poll("the entries to be typed", lambda: os.path.exists(typed_marker))
    poll("the amount 200", lambda: text_of(amount) == "200")

    names = [Atspi.Action.get_action_name(calculate, i)
             for i in range(Atspi.Action.get_n_actions(calculate))] if "Action" in calculate.get_interfaces() else []
    press = [i for i, name in enumerate(names) if name.lower() in ("press", "click", "activate")]
    expect(bool(press), f"Berechnen offers no press action, only {names}")
    if press:
        Atspi.Action.do_action(calculate, press[0])
        poll("the interest of worked row 11", lambda: text_of(interest) == "190304,08")
        expect(text_of(lists["Anlage-Dauer in Tagen:"]) == "50000",
               f"day count {text_of(lists['Anlage-Dauer in Tagen:'])!r}, expected '50000'")
        expect(text_of(yield_box) == "685,09", f"yield {text_of(yield_box)!r}, expected '685,09'")
    if problems:
        sys.exit("a11y: " + "\n  ".join(problems))
    print("a11y: names, roles, read-only states and the press action as expected")


main()
