#!/usr/bin/env bash
# SPDX-FileCopyrightText: The Ostavel developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The README's picture of the window, taken from the real window in Xvfb with
# openbox: a deposit of 10000 euros for 360 days at 2,50 percent, credited
# monthly, calculated. The window is started as on a Wayland desktop
# (XDG_SESSION_TYPE=wayland, a WAYLAND_DISPLAY, no QT_QPA_PLATFORM): it must
# open on X and say nothing on the way. The picture is the window's frame as
# the screen shows it, once two shots in a row agree.
#
#   tests/usage/window-picture.sh OSTAVEL PICTURE.png
#
# Regenerating the README's picture is this script with the picture's path:
#   tests/usage/window-picture.sh build/default/app/ostavel packaging/ostavel-window.png
set -uo pipefail
program=$1
picture=$2
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../x11/harness.sh"
x11_require Xvfb openbox xdotool xwininfo xdpyinfo import convert tesseract

fail() {
  echo "window-picture: $*" >&2
  [ -s "$X11_WORK/out.log" ] && sed 's/^/  | /' "$X11_WORK/out.log" >&2
  exit 1
}

x11_start_server 800x600x24 || fail "no X server"
x11_start_wm || fail "no window manager"

focused() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]; }
framed() { [ "$(x11_frame_of "$1")" != "$(printf '0x%x' "$1")" ]; }

x11_spawn program_pid env -u QT_QPA_PLATFORM -u SESSION_MANAGER \
  XDG_SESSION_TYPE=wayland XDG_CURRENT_DESKTOP=KDE WAYLAND_DISPLAY=wayland-ostavel-none \
  LC_ALL=de_DE.UTF-8 XDG_RUNTIME_DIR="$X11_WORK" "$program" >"$X11_WORK/out.log" 2>&1
x11_poll start x11_find_window Ostavel || fail "no window"
main=$window
x11_poll step framed "$main" || fail "the window manager did not frame the window"
xdotool windowactivate "$main" 2>/dev/null
x11_poll step focused "$main" || fail "the window never got the focus"

xdotool type --delay "$X11_TYPE_DELAY" "10000"
xdotool key Tab
xdotool type --delay "$X11_TYPE_DELAY" "360"
xdotool key Tab
xdotool type --delay "$X11_TYPE_DELAY" "2,50"
xdotool key Tab m Tab Return
# The shot once the screen stands still and the interest, 252,88, can be
# read in it (tesseract, on the shot enlarged).
shot="$X11_WORK/window.png"
frame="$(x11_frame_of "$main")"
calculated() {
  x11_shoot "$frame" "$shot" || return 1
  convert "$shot" -resize 300% "$X11_WORK/large.png" &&
    tesseract "$X11_WORK/large.png" - 2>/dev/null | grep -q '252,88'
}
x11_poll settle calculated || fail "the window never stood still showing the interest 252,88"

read -r width height < <(xwininfo -id "$frame" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w, h }')
read -r shot_width shot_height colours < <(convert "$shot" -format '%w %h %k\n' info:)
[ "$shot_width" = "$width" ] && [ "$shot_height" = "$height" ] ||
  fail "the picture is ${shot_width}x${shot_height}, the window's frame ${width}x${height}"
[ "$colours" -gt 16 ] || fail "the picture has $colours colours: not the window"
if [ -s "$X11_WORK/out.log" ]; then
  fail "started as on a Wayland desktop, the window said something:"
fi

cp "$shot" "$picture" || fail "cannot write $picture"
echo "window-picture: ${width}x${height}, $colours colours, into $picture"
