#!/usr/bin/python3
# SPDX-FileCopyrightText: The Ostavel developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Reads the running window as a screen reader does, over the accessibility
bus, and works it with the keyboard as a blind user would.

- The tree: the window is a frame; every control in it is named, the frames
  are not there, the logo is an image described by its hint; each caption is
  the label of its box and the box is labelled by it; the result boxes are
  read-only and not editable.
- What is said on focus: the focus is moved by Tab round the window; for every
  stop, the object that the focus event comes from is checked: its name (the
  caption), its role and its states. At every stop exactly one object in the
  window claims the focus. The round is made before and after an entry has
  been chosen from each list through its popup; a list keeps its caption as
  its name, and what it shows is its value.
- Worked row 11 is typed, "Berechnen" pressed through its accessible action,
  and the results read back.

  a11y.py WINDOW
WINDOW is the X window of the program, for the keys (xdotool). The waits are
the X harness's bounds (X11_BOUND_*, seconds). Exit 0 when all is right, 1
with a list of what is not."""

import subprocess
import sys
import time
import warnings

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402
import xsession  # noqa: E402
from xsession import bound, has, keys, main_frame, poll, pump, text_of, type_text, walk  # noqa: E402

# get_action_name is marked deprecated, with no replacement in this version.
warnings.simplefilter("ignore", DeprecationWarning)

S = Atspi.StateType
R = Atspi.Role


def the_window():
    return main_frame()[1]


def role_name(role):
    return Atspi.role_get_name(role)


def states(node):
    state_set = node.get_state_set()
    return {s for s in (S.FOCUSED, S.FOCUSABLE, S.EDITABLE, S.READ_ONLY) if state_set.contains(s)}


# The tab order: the caption or text each stop is announced by, its role, and
# whether it is an entry (editable), a result (read-only) or neither.
STOPS = [
    ("Anlage-Betrag in EUR:", R.TEXT, "entry"),
    ("Anlage-Dauer in Tagen:", R.COMBO_BOX, "entry"),
    ("Zinssatz pro Jahr in Prozent:", R.COMBO_BOX, "entry"),
    ("Zinsverrechnung:", R.COMBO_BOX, "choice"),
    ("Berechnen", R.PUSH_BUTTON, "button"),
    ("Rendite in Prozent:", R.TEXT, "result"),
    ("Zinsertrag in EUR:", R.TEXT, "result"),
    ("schliessen", R.PUSH_BUTTON, "button"),
]
CAPTIONED = [name for name, role, kind in STOPS if kind != "button"]


class FocusEvents(xsession.FocusEvents):
    """The object each focus event comes from, as it is at that moment."""

    def hear(self, source):
        return source.get_name(), source.get_role(), states(source), source

    def after(self, count, name, what):
        """The first focus event from `name` after the first `count` ones."""
        def arrived():
            for heard in self.heard[count:]:
                if heard[0] == name:
                    return heard
            return None
        found = None
        deadline = time.monotonic() + bound("step")
        while found is None and time.monotonic() < deadline:
            pump()
            found = arrived()
            if found is None:
                time.sleep(0.05)
        if found is None:
            heard = [(n, role_name(r)) for n, r, _, _ in self.heard[count:]]
            sys.exit(f"a11y: {what}: no focus event from {name!r}; heard {heard}")
        return found


def main():
    window_id = sys.argv[1]
    problems = []

    def expect(condition, message):
        if not condition:
            problems.append(message)

    window = poll("the window on the accessibility bus", the_window, "start")

    def whole_tree():
        # The tree is complete once both buttons are in it.
        seen = list(walk(window))
        buttons = [n for n in seen if n.get_role() == R.PUSH_BUTTON]
        return seen if len(buttons) >= 2 else None

    poll("the window's controls", whole_tree, "start")

    # The window and what is in it.
    expect(window.get_role() == R.FRAME, f"the window is a {role_name(window.get_role())}, not a frame")
    controls = {}
    labels = {}
    for i in range(window.get_child_count()):
        child = window.get_child_at_index(i)
        name, role = child.get_name(), child.get_role()
        expect(name != "", f"an unnamed {role_name(role)} in the window")
        expect(role not in (R.FILLER, R.PANEL), f"a {role_name(role)} {name!r} in the window")
        if role == R.LABEL:
            labels[name] = child
        else:
            controls.setdefault(name, child)
    images = [c for c in controls.values() if c.get_role() == R.IMAGE]
    expect(len(images) == 1 and images[0].get_description().startswith("Brelmark im Internet: "),
           f"the logo: {[(i.get_name(), i.get_description()) for i in images]}")

    def targets(node, relation_type):
        found = []
        for relation in node.get_relation_set():
            if relation.get_relation_type() == relation_type:
                found += [relation.get_target(k) for k in range(relation.get_n_targets())]
        return found

    for caption in CAPTIONED:
        control, label = controls.get(caption), labels.get(caption)
        if control is None or label is None:
            problems.append(f"{caption!r}: control {control}, label {label}")
            continue
        expect([t.get_name() for t in targets(control, Atspi.RelationType.LABELLED_BY)] == [caption],
               f"{caption!r} is not labelled by its caption")
        expect([t.get_name() for t in targets(label, Atspi.RelationType.LABEL_FOR)] == [caption],
               f"the caption {caption!r} is not the label of its box")
    if problems:
        sys.exit("a11y: " + "\n  ".join(problems))
    print("tree checked", flush=True)

    # What is heard as the focus goes round.
    def claiming_focus():
        return [(n.get_name(), role_name(n.get_role())) for n in walk(window) if has(n, S.FOCUSED)]

    # The window may have had the focus before anyone listened: the first
    # stop is read from the tree, the others from their focus events.
    events = FocusEvents()
    subprocess.run(["xdotool", "windowactivate", window_id], check=False)
    first = (STOPS[0][0], role_name(STOPS[0][1]))
    poll("the focus in the amount", lambda: claiming_focus() == [first])
    events.heard.append((STOPS[0][0], STOPS[0][1], set(), None))

    def round_by_tab(when):
        for i in range(1, len(STOPS) + 1):
            name, role, kind = STOPS[i % len(STOPS)]
            count = len(events.heard)
            keys("Tab")
            heard_name, heard_role, heard_states, source = events.after(count, name, f"Tab {when}")
            what = f"{when}, stop {name!r}"
            expect(heard_role == role, f"{what}: role {role_name(heard_role)}, expected {role_name(role)}")
            expect(S.FOCUSED in heard_states and S.FOCUSABLE in heard_states,
                   f"{what}: states {sorted(s.value_nick for s in heard_states)}")
            if kind == "entry":
                expect(S.EDITABLE in heard_states and S.READ_ONLY not in heard_states,
                       f"{what}: an entry, yet editable {S.EDITABLE in heard_states}, "
                       f"read-only {S.READ_ONLY in heard_states}")
            if kind == "result":
                expect(S.READ_ONLY in heard_states and S.EDITABLE not in heard_states,
                       f"{what}: a result, yet read-only {S.READ_ONLY in heard_states}, "
                       f"editable {S.EDITABLE in heard_states}")
            claimed = claiming_focus()
            expect(claimed == [(name, role_name(role))],
                   f"{what}: the focus is claimed by {claimed}")

    round_by_tab("before choosing")

    # An entry chosen from each list through its popup: one row down from
    # where it opens (the interval list opens on none and takes the first).
    names_in_order = [name for name, _, _ in STOPS]

    def tab_to(name):
        while events.heard[-1][0] != name:
            at = names_in_order.index(events.heard[-1][0])
            count = len(events.heard)
            keys("Tab")
            events.after(count, names_in_order[(at + 1) % len(STOPS)], f"Tab on to {name!r}")

    chosen = {}
    for caption, role, kind in STOPS[1:4]:
        tab_to(caption)
        count = len(events.heard)
        keys("alt+Down")
        poll(f"the popup of {caption!r}",
             lambda: any(h[1] == R.LIST_ITEM for h in events.heard[count:]))
        count = len(events.heard)
        # The interval list opens on no entry: Home takes the first.
        keys("Down" if kind == "entry" else "Home", "Return")
        events.after(count, caption, f"the popup of {caption!r} closed")
        control = controls[caption]
        if kind == "entry":
            fields = [c for c in walk(control) if c.get_role() == R.TEXT]
            chosen[caption] = text_of(fields[0]) if fields else None
        else:
            rows = [c for c in walk(control) if c.get_role() == R.LIST_ITEM and has(c, S.SELECTED)]
            chosen[caption] = rows[0].get_name() if rows else None
    expect(chosen == {"Anlage-Dauer in Tagen:": "450", "Zinssatz pro Jahr in Prozent:": "1,25",
                      "Zinsverrechnung:": "monatlich"},
           f"the values chosen: {chosen}")
    for caption in chosen:
        expect(controls[caption].get_name() == caption,
               f"the list {caption!r} is now named {controls[caption].get_name()!r}")

    # Round again, from the amount.
    tab_to(STOPS[0][0])
    round_by_tab("after choosing")
    if problems:
        sys.exit("a11y: " + "\n  ".join(problems))

    # Worked row 11, typed, then calculated through the button's action.
    amount = controls[STOPS[0][0]]
    type_text("200")
    keys("Tab")
    type_text("5e4")
    keys("Tab")
    type_text("5")
    keys("Tab", "h")
    poll("the amount 200", lambda: text_of(amount) == "200")
    poll("halbjährlich", lambda: any(
        c.get_name() == "halbjährlich" and has(c, S.SELECTED)
        for c in walk(controls["Zinsverrechnung:"]) if c.get_role() == R.LIST_ITEM))
    calculate = controls["Berechnen"]
    names = [Atspi.Action.get_action_name(calculate, i)
             for i in range(Atspi.Action.get_n_actions(calculate))] if "Action" in calculate.get_interfaces() else []
    press = [i for i, name in enumerate(names) if name.lower() in ("press", "click", "activate")]
    expect(bool(press), f"Berechnen offers no press action, only {names}")
    if press:
        Atspi.Action.do_action(calculate, press[0])
        interest = controls["Zinsertrag in EUR:"]
        poll("the interest of worked row 11", lambda: text_of(interest) == "190304,08")
        days = [c for c in walk(controls["Anlage-Dauer in Tagen:"]) if c.get_role() == R.TEXT]
        expect(days and text_of(days[0]) == "50000", "the day count is not '50000'")
        yield_box = controls["Rendite in Prozent:"]
        expect(text_of(yield_box) == "685,09", f"yield {text_of(yield_box)!r}, expected '685,09'")
    if problems:
        sys.exit("a11y: " + "\n  ".join(problems))
    print("a11y: names, roles, relations and states in the tree and on every focus event, "
          "before and after choosing from the lists; the press action as expected")


main()
