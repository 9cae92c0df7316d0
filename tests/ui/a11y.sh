#!/usr/bin/env bash
# SPDX-FileCopyrightText: The Ostavel developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The window as a screen reader meets it: the program in a real X server under
# a window manager, with a session bus and the accessibility bus, read and
# worked from outside by a11y.py (the tree, what each focus event says as Tab
# goes round before and after choosing from the lists, worked row 11).
#   a11y.sh PROGRAM
# (It calls itself as "a11y.sh --in-session PROGRAM" on a private session bus.)
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../x11/harness.sh"

fail() { x11_fail a11y "$@"; }

if [ "${1:-}" != --in-session ]; then
  program=$1
  x11_require Xvfb openbox xdotool xprop xdpyinfo dbus-run-session dbus-send /usr/bin/python3
  x11_require_atspi
  x11_start_server 1024x768x24 || fail "no X server"
  x11_start_wm || fail "no window manager"
  dbus-run-session -- "$0" --in-session "$program"
  exit $?
fi

# On the private session bus, with the X server and window manager running.
program=$2

# The accessibility bus, as a desktop session starts it.
x11_spawn launcher /usr/libexec/at-spi-bus-launcher --launch-immediately
x11_poll start dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
  org.a11y.Bus.GetAddress >/dev/null 2>&1 || fail "no accessibility bus"

x11_spawn program_pid env -u WAYLAND_DISPLAY -u SESSION_MANAGER QT_QPA_PLATFORM=xcb \
  QT_ACCESSIBILITY=1 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 LC_ALL=de_DE.UTF-8 \
  XDG_RUNTIME_DIR="$X11_WORK" "$program" >"$X11_WORK/out.log" 2>&1

x11_poll start x11_find_window || fail "no window titled Ostavel"

/usr/bin/python3 "$here/a11y.py" "$window" >"$X11_WORK/reader.log" 2>&1 ||
  fail "the screen reader's view is not right"
cat "$X11_WORK/reader.log"
