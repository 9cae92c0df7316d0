#!/usr/bin/python3
# SPDX-FileCopyrightText: The Ostavel developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Works the plan window of the running program with the mouse and the
keyboard, reads it over the accessibility bus as a screen reader does, and
shoots it.

  plan.py WINDOW SCALE BOX_X BOX_Y CALC SHOTS
WINDOW is the main window (X id), BOX_X BOX_Y where the interest box lies in
it (device pixels), CALC the command-line calculator whose plan the table is
held to, SHOTS the directory for the shots. The waits are the X harness's
bounds (X11_BOUND_*, seconds). Exit 0 when all is right, 1 with what is not."""

import os
import subprocess
import sys
import time
import warnings

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402
import xsession  # noqa: E402
from xsession import has, keys, main_frame, poll, pump, read_ppm, text_of, type_text, walk  # noqa: E402

warnings.simplefilter("ignore", DeprecationWarning)

S = Atspi.StateType
R = Atspi.Role
ENTRY = "Zinsverlauf anzeigen …"


def xdotool(*arguments):
    return subprocess.run(["xdotool", *arguments], check=False, capture_output=True,
                          text=True).stdout.strip()


def the_program():
    return main_frame()[0]


def frame_named(app, name):
    for j in range(app.get_child_count()):
        frame = app.get_child_at_index(j)
        if frame is not None and frame.get_name() == name:
            return frame
    return None


def x_window(name):
    found = xdotool("search", "--onlyvisible", "--name", f"^{name}$").split()
    return found[0] if found else None


def shoot(window, path):
    """The window once two shots in a row agree: the last repaint."""
    def steady():
        subprocess.run(["import", "-window", window, path + ".next.png"], check=False,
                       capture_output=True)
        if not os.path.exists(path + ".next.png"):
            return False
        same = os.path.exists(path) and open(path, "rb").read() == open(path + ".next.png", "rb").read()
        os.replace(path + ".next.png", path)
        return same
    poll(f"a steady shot of {path}", steady, "settle")


def curve_pixels(path, frame, chart):
    """Strongly blue pixels (the curve; its light fill is not counted) within
    the chart, placed in the shot by its share of the window's extents, which
    holds whatever unit the accessibility bus reports them in."""
    subprocess.run(["convert", path, path + ".ppm"], check=True)
    width, height, pixels = read_ppm(path + ".ppm")
    fx, fy, fw, fh = frame
    cx, cy, cw, ch = chart
    x0, x1 = int((cx - fx) / fw * width), int((cx + cw - fx) / fw * width)
    y0, y1 = int((cy - fy) / fh * height), int((cy + ch - fy) / fh * height)
    count = 0
    for y in range(max(0, y0), min(height, y1)):
        row = pixels[y * width * 3:(y + 1) * width * 3]
        for x in range(max(0, x0), min(width, x1)):
            r, g, b = row[3 * x], row[3 * x + 1], row[3 * x + 2]
            if b > r + 60 and b > g + 20:
                count += 1
    return count


class FocusEvents(xsession.FocusEvents):
    """The name, role, sensitivity and key binding of each object the focus
    moves to (a menu's items go with it)."""

    def hear(self, source):
        binding = None
        if "Action" in source.get_interfaces() and Atspi.Action.get_n_actions(source) > 0:
            binding = Atspi.Action.get_key_binding(source, 0)
        return source.get_name(), source.get_role(), has(source, S.SENSITIVE), binding


def extents(node):
    e = Atspi.Component.get_extents(node, Atspi.CoordType.SCREEN)
    return e.x, e.y, e.width, e.height


def command_line_plan(calc, entries):
    done = subprocess.run([calc, "--plan", "--separator=,", *entries], check=False,
                          capture_output=True, text=True)
    if done.returncode != 0:
        sys.exit(f"plan: {calc} --plan {entries}: exit {done.returncode}: {done.stderr}")
    return [line.split("\t") for line in done.stdout.split("\n")[:-1]]


def main():
    window_id, scale, box_x, box_y, calc, shots = sys.argv[1:7]
    problems = []

    def expect(condition, message):
        if not condition:
            problems.append(message)

    def stop_if_wrong():
        if problems:
            sys.exit("plan: " + "\n  ".join(problems))

    app = poll("the program on the accessibility bus", the_program, "start")
    main_frame = frame_named(app, "Ostavel")

    def control(name):
        for node in walk(main_frame):
            if node.get_name() == name and node.get_role() != R.LABEL:
                return node
        return None

    interest = poll("the interest box", lambda: control("Zinsertrag in EUR:"), "start")
    xdotool("windowactivate", window_id)
    poll("the main window's focus", lambda: xdotool("getwindowfocus") == window_id)

    def focus_amount():
        amount = control("Anlage-Betrag in EUR:")
        for _ in range(9):
            if has(amount, S.FOCUSED):
                return
            keys("Tab")
            deadline = time.monotonic() + 0.5
            while time.monotonic() < deadline and not has(amount, S.FOCUSED):
                pump()
                time.sleep(0.05)
        poll("the focus in the amount", lambda: has(amount, S.FOCUSED))

    events = FocusEvents()

    def last_menu_entry():
        """Opens the interest box's context menu with the mouse and steps to
        its last entry that can be chosen with Up: the menu item a screen
        reader hears, as (name, sensitive, key binding)."""
        count = len(events.heard)
        xdotool("mousemove", "--window", window_id, box_x, box_y, "click", "3")
        poll("the context menu", lambda: [w for w in xdotool(
            "search", "--onlyvisible", "--pid", str(app.get_process_id())).split()
            if w != window_id and w != x_window("Zinsverlauf")])
        keys("Up")
        return poll("a menu entry heard", lambda: next(
            (h for h in events.heard[count:] if h[1] == R.MENU_ITEM), None))

    def calculate(entries):
        """Types the case as a user would, presses "Berechnen", and waits for
        its interest: the last row's interest so far on the command line."""
        printed = command_line_plan(calc, entries)
        amount, days, rate, interval = entries
        xdotool("windowactivate", window_id)
        poll("the main window's focus", lambda: xdotool("getwindowfocus") == window_id)
        focus_amount()
        type_text(amount)
        keys("Tab")
        type_text(days)
        keys("Tab")
        type_text(rate)
        keys("Tab", interval[0], "Tab", "Return")
        poll(f"the interest of {entries}", lambda: text_of(interest) == printed[-1][3])
        return printed

    def plan_frame():
        frame = frame_named(app, "Zinsverlauf")
        return frame if frame is not None and has(frame, S.SHOWING) else None

    def check_plan(printed, what, shot):
        frame = poll(f"the plan window after {what}", plan_frame)
        window = poll(f"the plan window's X window after {what}", lambda: x_window("Zinsverlauf"))
        expect(frame.get_role() == R.FRAME, f"{what}: the plan window is a {frame.get_role()}")
        table = poll(f"the table after {what}",
                     lambda: next((n for n in walk(frame) if n.get_role() == R.TABLE), None))
        expect(table.get_name() != "", f"{what}: the table has no name")
        rows = poll(f"the table's {len(printed) - 1} rows after {what}",
                    lambda: Atspi.Table.get_n_rows(table) == len(printed) - 1 and table)
        columns = Atspi.Table.get_n_columns(rows)
        expect(columns == 5, f"{what}: {columns} columns")
        headers = [Atspi.Table.get_column_header(table, c).get_name() for c in range(columns)]
        expect(headers == printed[0], f"{what}: headers {headers}, printed {printed[0]}")
        count = len(printed) - 1
        # Every row of a short plan; the ends of a long one.
        sample = range(count) if count <= 40 else [*range(3), *range(count - 3, count)]
        for r in sample:
            cells = [Atspi.Table.get_accessible_at(table, r, c).get_name() for c in range(columns)]
            expect(cells == printed[r + 1], f"{what}: row {r + 1} reads {cells}, printed {printed[r + 1]}")
        chart = next((n for n in walk(frame) if n.get_name() == "Kapital über die Tage"), None)
        expect(chart is not None, f"{what}: no chart named in the window")
        path = os.path.join(shots, f"{shot}-{scale}.png")
        shoot(window, path)
        if chart is not None:
            ink = curve_pixels(path, extents(frame), extents(chart))
            expect(ink > 150 * float(scale), f"{what}: the chart shows {ink} pixels of its curve")
        return frame, window

    # Before any result the entry is off: Up from the bottom of the menu
    # passes over it. F8 opens nothing.
    heard = last_menu_entry()
    expect(heard[0].split("\t")[0] == "Alles auswählen", f"Up in the menu before a result reaches {heard[0]!r}")
    keys("Escape")
    keys("F8")
    stop_if_wrong()

    # One period, opened from the menu.
    printed = calculate(["500", "20", "1", "monatlich"])
    expect(len(printed) == 2, f"the plan of 20 days has {len(printed) - 1} rows")
    expect(plan_frame() is None, "the plan window opened before it was asked for")
    name, _, sensitive, binding = last_menu_entry()
    # The key is heard with the entry: after a TAB in its name (as Qt tells
    # every entry's key) or as its key binding.
    text, _, key = name.partition("\t")
    expect(text == ENTRY and sensitive, f"the menu's last entry is {name!r}, sensitive {sensitive}")
    expect(key == "F8" or "F8" in (binding or ""), f"the entry's key: {name!r}, {binding!r}")
    keys("Return")
    check_plan(printed, "one period", "plan-1")
    keys("Escape")
    poll("the plan window put away", lambda: x_window("Zinsverlauf") is None)
    stop_if_wrong()

    # 1667 periods, opened with F8.
    printed = calculate(["200", "5e4", "5", "monatlich"])
    expect(len(printed) == 1668, f"the plan of 50000 days has {len(printed) - 1} rows")
    keys("F8")
    frame, window = check_plan(printed, "1667 periods", "plan-1667")
    stop_if_wrong()

    # A refused rate: "Kein Ergebnis", no rows, no curve.
    xdotool("windowactivate", window_id)
    poll("the main window's focus", lambda: xdotool("getwindowfocus") == window_id)
    focus_amount()
    keys("Tab", "Tab")
    type_text("99")
    keys("Tab", "Tab", "Return")
    poll("the warning box", lambda: x_window("Warnung"))
    keys("Return")
    poll("the warning box closed", lambda: x_window("Warnung") is None)
    table = next(n for n in walk(frame) if n.get_role() == R.TABLE)
    poll("the plan cleared", lambda: Atspi.Table.get_n_rows(table) == 0)
    summary = [n.get_name() for n in walk(frame) if n.get_role() == R.LABEL]
    expect(any(name.startswith("Kein Ergebnis") for name in summary),
           f"the cleared window says {summary}")
    xdotool("windowactivate", window)
    path = os.path.join(shots, f"plan-cleared-{scale}.png")
    shoot(window, path)
    chart = next(n for n in walk(frame) if n.get_name() == "Kapital über die Tage")
    ink = curve_pixels(path, extents(frame), extents(chart))
    expect(ink == 0, f"the cleared chart shows {ink} pixels of a curve")
    stop_if_wrong()
    print(f"plan at scale {scale}: the entry off before a result and on after it, the window "
          "from the menu and from F8, named, headers and rows as the command line prints them "
          "(1 and 1667 periods), cleared by a warning, the chart drawn")


main()
