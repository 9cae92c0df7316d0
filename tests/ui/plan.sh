#!/usr/bin/env bash
# SPDX-FileCopyrightText: The Ostavel developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The plan window "Zinsverlauf" in a real X server under a window manager,
# read over the accessibility bus (plan.py), at the scale factors 1 and 2:
# - before any result the result box's context menu offers the plan switched
#   off, and F8 opens nothing;
# - after a plan of one period it opens from the context menu, after one of
#   1667 periods (50000 days, monthly) from F8; its name, its table's
#   headers and rows against `ostavel-calc --plan`;
# - a refused entry leaves it showing "Kein Ergebnis" and no rows;
# - it is shot with each plan, and its chart holds the curve's colour;
# - closing the main window while it is open ends the program, with 0.
#   plan.sh PROGRAM CALC [DIRECTORY]
# With DIRECTORY the shots (PNG) are kept there, to be looked at.
# (It calls itself as "plan.sh --in-session ..." on a private session bus.)
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../x11/harness.sh"

fail() { x11_fail plan "$@"; }

if [ "${1:-}" != --in-session ]; then
  x11_require Xvfb openbox xdotool xprop xwininfo xdpyinfo import convert dbus-run-session \
    dbus-send /usr/bin/python3
  x11_require_atspi
  x11_start_server 1600x1200x24 || fail "no X server"
  x11_start_wm || fail "no window manager"
  dbus-run-session -- "$0" --in-session "$@"
  exit $?
fi

program=$2
calc=$3
keep=${4:-}

x11_spawn launcher /usr/libexec/at-spi-bus-launcher --launch-immediately
x11_poll start dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
  org.a11y.Bus.GetAddress >/dev/null 2>&1 || fail "no accessibility bus"

shots="$X11_WORK/shots"
mkdir -p "$shots"
ended() { ! kill -0 "$1" 2>/dev/null; }
focused() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]; }
read -r zx zy zw zh <<<"$(x11_ui_rect "$here/../../ui/Unit1.ui" Zinsertrag)"

for scale in 1 2; do
  x11_spawn program_pid env -u WAYLAND_DISPLAY -u SESSION_MANAGER QT_QPA_PLATFORM=xcb \
    QT_SCALE_FACTOR="$scale" QT_ACCESSIBILITY=1 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 \
    LC_ALL=de_DE.UTF-8 XDG_RUNTIME_DIR="$X11_WORK" "$program" >"$X11_WORK/out.log" 2>&1
  x11_poll start x11_find_window || fail "no window titled Ostavel at scale $scale"
  # Where the right mouse button opens the interest box's menu, in the window.
  box_x=$(awk -v v="$((zx + zw / 2))" -v s="$scale" 'BEGIN { printf "%d", v * s }')
  box_y=$(awk -v v="$((zy + zh / 2))" -v s="$scale" 'BEGIN { printf "%d", v * s }')
  /usr/bin/python3 "$here/plan.py" "$window" "$scale" "$box_x" "$box_y" "$calc" "$shots" \
    >"$X11_WORK/reader.log" 2>&1 || {
    if [ -n "$keep" ]; then mkdir -p "$keep" && cp "$shots"/*.png "$keep"/ 2>/dev/null; fi
    fail "the plan window at scale $scale is not right"
  }
  cat "$X11_WORK/reader.log"
  # The plan window is open: closing the main window ends the program all the same.
  xdotool windowactivate "$window" 2>/dev/null
  x11_poll step focused "$window" || fail "the main window did not become active at scale $scale"
  xdotool key alt+F4
  if ! x11_poll end ended "$program_pid"; then
    kill "$program_pid" 2>/dev/null
    fail "closing the main window left the program running, the plan window open, at scale $scale"
  fi
  wait "$program_pid"
  code=$?
  [ "$code" = 0 ] || fail "the program ended with $code at scale $scale"
done

if [ -n "$keep" ]; then
  mkdir -p "$keep"
  cp "$shots"/*.png "$keep"/
fi
echo "plan: offered only with a result, opened from the menu and from F8, named, its table as the command line prints it, cleared by a warning, its chart drawn, at scales 1 and 2"
