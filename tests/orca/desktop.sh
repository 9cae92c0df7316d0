#!/usr/bin/env bash
# SPDX-FileCopyrightText: The Ostavel developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The window heard through Orca, Debian's screen reader, worked with the keys
# as a blind user works it (tests/orca/harness.sh runs Orca):
# - every control is spoken by its caption as Tab reaches it;
# - each choice in "Zinsverrechnung" with the arrow keys is spoken;
# - after "Berechnen" both results are spoken once, the focus still on the
#   button (Orca's "where am I" names it);
# - the result boxes are read whole on focus ("1,00", not "1,0");
# - a warning box is read with its message;
# - a result too long for its box is spoken whole.
#   desktop.sh PROGRAM
set -uo pipefail
program=$1
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../x11/harness.sh"
source "$here/harness.sh"
x11_require Xvfb openbox xdotool xprop xdpyinfo
orca_require

fail() {
  echo "orca-desktop: $*" >&2
  [ -s "$X11_WORK/out.log" ] && sed 's/^/  program | /' "$X11_WORK/out.log" >&2
  orca_dump
  exit 1
}

x11_start_server 1024x768x24 || fail "no X server"
x11_start_wm || fail "no window manager"
orca_start || fail "Orca did not start"

x11_spawn program_pid env -u WAYLAND_DISPLAY -u SESSION_MANAGER QT_QPA_PLATFORM=xcb \
  QT_ACCESSIBILITY=1 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 LC_ALL=de_DE.UTF-8 \
  XDG_RUNTIME_DIR="$X11_WORK" "$program" >"$X11_WORK/out.log" 2>&1
x11_poll start x11_find_window || fail "no window titled Ostavel"

# Presses keys and waits for a line that Orca speaks after them.
#   press KEYS... -- ERE
press() {
  local keys=() from
  while [ "$1" != -- ]; do keys+=("$1"); shift; done
  from=$(orca_mark)
  xdotool key --delay "$X11_TYPE_DELAY" "${keys[@]}"
  orca_wait_spoken "$from" "$2" >/dev/null || fail "after ${keys[*]}: nothing like /$2/"
}
type_text() { xdotool type --delay "$X11_TYPE_DELAY" "$1"; }

from=$(orca_mark)
xdotool windowactivate "$window"
orca_wait_spoken "$from" '^Anlage-Betrag in EUR: text' >/dev/null ||
  fail "the amount was not spoken when the window became active"

# Tab round the window: each control by its caption.
type_text 500
press Tab -- '^Anlage-Dauer in Tagen: editable combo box'
press Tab -- '^Zinssatz pro Jahr in Prozent: editable combo box'
press Tab -- '^Zinsverrechnung: combo box'

# Each choice with the arrow keys.
press Down -- '^monatlich\.?$'
press Down -- '^vierteljährlich\.?$'
press Up -- '^monatlich\.?$'

press Tab -- '^Berechnen push button'
from=$(orca_mark)
xdotool key space
results='^notification Rendite in Prozent: 1,00, Zinsertrag in EUR: 5,02\.?$'
orca_wait_spoken "$from" "$results" >/dev/null || fail "the results were not spoken after Berechnen"
# Orca's "where am I" (KP_Enter) speaks what has the focus: still the button.
press KP_Enter -- '^Berechnen push button'
told=$(orca_count "$from" "$results")
[ "$told" = 1 ] || fail "the results were spoken $told times"

# The results read whole on focus.
press Tab -- '^Rendite in Prozent: read only text'
orca_wait_spoken "$from" '^1,00 selected\.?$' >/dev/null || fail "the yield was not read whole"
press Tab -- '^Zinsertrag in EUR: read only text'
orca_wait_spoken "$from" '^5,02 selected\.?$' >/dev/null || fail "the interest was not read whole"

# A warning box, read with its message; the focus goes back to the amount.
press Tab Tab -- '^Anlage-Betrag in EUR: text'
type_text 0
press Tab Tab Tab Tab -- '^Berechnen push button'
from=$(orca_mark)
xdotool key space
orca_wait_spoken "$from" '^alert Warnung\.?$' >/dev/null || fail "the warning box was not read"
orca_wait_spoken "$from" '^Anlage-Betrag ungültig!$' >/dev/null || fail "the warning's message was not read"

# The window active again (Orca names it, or the amount, or both).
press Return -- '^(Ostavel frame|Anlage-Betrag in EUR: text)'

# A result longer than its box, spoken whole.
type_text 1E300
press Tab -- '^Anlage-Dauer in Tagen'
type_text 5000
press Tab -- '^Zinssatz pro Jahr in Prozent'
type_text 90
press Tab Tab -- '^Berechnen push button'
press space -- '^notification Rendite in Prozent: [0-9,]+, Zinsertrag in EUR: 1,71787609669106E305\.?$'

echo "orca-desktop: heard every control by its caption, each choice in Zinsverrechnung, the results once after Berechnen with the focus kept, both results whole, the warning's message and a long result whole"
