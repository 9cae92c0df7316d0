#!/usr/bin/env bash
# SPDX-FileCopyrightText: The Ostavel developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts the program in a real X server (Xvfb, the xcb platform, no window
# manager), checks that a window titled "Ostavel" with the client area of the
# form description appears centred (and is mapped there at once, by the X
# server's own events: with no window manager to ask for a frame, the window
# neither waits for one nor moves), closes it with a click on "schliessen" and
# checks the exit code 0.
#   x11-smoke.sh PROGRAM FORM.ui
set -uo pipefail
program=$1
form=$2
source "$(dirname "$0")/../x11/harness.sh"
x11_require Xvfb xdotool xwininfo xdpyinfo /usr/bin/python3
/usr/bin/python3 -c 'import Xlib' 2>/dev/null || { echo "SKIP: python3-xlib is missing" >&2; exit 77; }

fail() { echo "x11-smoke: $*" >&2; [ -s "$X11_WORK/out.log" ] && sed 's/^/  | /' "$X11_WORK/out.log" >&2; exit 1; }

read -r _ _ form_width form_height <<<"$(x11_ui_rect "$form" Form1)"
read -r button_x button_y button_width button_height <<<"$(x11_ui_rect "$form" btn_ende)"
[ -n "$form_height" ] && [ -n "$button_height" ] || fail "no geometry for Form1 or btn_ende in $form"

x11_start_server 1024x768x24 || fail "no X server"
x11_watch_maps "$X11_WORK/maps.log" || fail "no watcher of the X server's events"

x11_spawn program_pid env -u WAYLAND_DISPLAY -u SESSION_MANAGER QT_QPA_PLATFORM=xcb \
  XDG_RUNTIME_DIR="$X11_WORK" "$program" >"$X11_WORK/out.log" 2>&1

find_window() {
  x11_find_window && return 0
  kill -0 "$program_pid" 2>/dev/null || fail "the program ended before showing its window"
  return 1
}
x11_poll start find_window || fail "no visible window titled Ostavel within $X11_BOUND_START s"

geometry() {
  local info
  info="$(xwininfo -id "$window")"
  width="$(sed -n 's/^ *Width: *//p' <<<"$info")"
  height="$(sed -n 's/^ *Height: *//p' <<<"$info")"
  x="$(sed -n 's/^ *Absolute upper-left X: *//p' <<<"$info")"
  y="$(sed -n 's/^ *Absolute upper-left Y: *//p' <<<"$info")"
}
# Without a window manager there is no frame: centred means the client area
# itself stands in the middle of the screen.
centred() {
  geometry
  [ "$width" = "$form_width" ] && [ "$height" = "$form_height" ] &&
    [ "$x" = $(((1024 - form_width) / 2)) ] && [ "$y" = $(((768 - form_height) / 2)) ]
}
x11_poll step centred ||
  fail "client area ${width}x${height} at $x,$y, expected ${form_width}x${form_height} centred"

id="$(printf '0x%x' "$window")"
read -r mx my _ < <(awk -v w="$id" '$1 == "map" && $2 == w { print $3, $4; exit }' "$X11_WORK/maps.log")
[ "${mx:-}" = "$x" ] && [ "${my:-}" = "$y" ] ||
  fail "the window was mapped at ${mx:-?},${my:-?}, then stood at $x,$y"

xdotool mousemove "$((x + button_x + button_width / 2))" "$((y + button_y + button_height / 2))" click 1

ended() { ! kill -0 "$program_pid" 2>/dev/null; }
x11_poll end ended || fail "still running $X11_BOUND_END s after the click on schliessen"
wait "$program_pid"
code=$?
[ "$code" = 0 ] || fail "exit code $code"
echo "x11-smoke: window ${width}x${height} at $x,$y; closed with exit code 0"
