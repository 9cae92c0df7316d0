#!/usr/bin/env bash
# SPDX-FileCopyrightText: The Ostavel developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts the program in a real X server (Xvfb) under a window manager
# (openbox) and ends it every way a user or the system can; each way must end
# the process with exit code 0.
#   close_paths.sh PROGRAM FORM.ui
# Exit code 77 (skipped) when a tool is missing.
set -u
program=$1
form=$2
source "$(dirname "$0")/../x11/harness.sh"
x11_require Xvfb xdotool openbox xwininfo xprop xdpyinfo

read -r button_x button_y button_width button_height <<<"$(x11_ui_rect "$form" btn_ende)"
[ -n "$button_height" ] || { echo "FAIL: no geometry for btn_ende in $form"; exit 1; }

x11_start_server 1024x768x24 || { echo "FAIL: no X server could be started"; exit 1; }
x11_start_wm || { echo "FAIL: the window manager did not start"; exit 1; }
unset QT_QPA_PLATFORM WAYLAND_DISPLAY SESSION_MANAGER

failures=0
passes=0
program_pid=""
window=""
code=""

program_windows() {
  xdotool search --onlyvisible --pid "$program_pid" --name '^Ostavel$' 2>/dev/null
}
count_windows() { [ "$(program_windows | wc -l)" = "$1" ]; }
found_window() {
  window="$(program_windows | head -n1)"
  [ -n "$window" ] || { kill -0 "$program_pid" 2>/dev/null || return 2; return 1; }
}
framed() { [ "$(x11_frame_of "$window")" != "$(printf '0x%x' "$window")" ]; }
active() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$window" ]; }

# Starts the program and returns once its window is visible, framed by the
# window manager and active, so that keys and clicks reach it.
start_program() {
  x11_spawn program_pid "$program" "$@" >"$X11_WORK/program.log" 2>&1
  x11_poll start found_window || { echo "no window of the program appeared"; return 1; }
  x11_poll step framed || { echo "the window manager did not frame the window"; return 1; }
  xdotool windowactivate "$window" >/dev/null 2>&1
  x11_poll step active || { echo "the window did not become active"; return 1; }
}

ended() { ! kill -0 "$program_pid" 2>/dev/null; }
# Waits for the program to end by itself; sets `code` to its exit code.
# (Not in a subshell: only this shell can wait for its child.)
wait_for_program() {
  if ! x11_poll end ended; then
    kill -KILL "$program_pid" 2>/dev/null
    wait "$program_pid" 2>/dev/null
    code="still running after $X11_BOUND_END s"
    return
  fi
  wait "$program_pid"
  code=$?
}

frame_geometry() {
  local info
  info=$(xwininfo -id "$(x11_frame_of "$window")")
  fx=$(awk '/Absolute upper-left X/ {print $4}' <<<"$info")
  fy=$(awk '/Absolute upper-left Y/ {print $4}' <<<"$info")
  fwidth=$(awk '/Width:/ {print $2}' <<<"$info")
  fheight=$(awk '/Height:/ {print $2}' <<<"$info")
}

# Root windows that are mapped: an open menu of the window manager is one more.
viewable_children() {
  local id
  for id in $(xwininfo -root -children | awk '$1 ~ /^0x/ {print $1}'); do
    xwininfo -id "$id" 2>/dev/null | grep -q 'IsViewable' && echo "$id"
  done
}
menu_opened() { [ "$(viewable_children | wc -l)" -gt "$1" ]; }

close_with_button() {
  xdotool mousemove --window "$window" \
    $((button_x + button_width / 2)) $((button_y + button_height / 2)) click 1
}
close_with_close_box() {
  frame_geometry
  # The close box is the rightmost button of the title bar.
  xdotool mousemove $((fx + fwidth - 12)) $((fy + 10)) click 1
}
close_with_alt_f4() { xdotool key alt+F4; }
close_with_window_menu() {
  local before
  before=$(viewable_children | wc -l)
  xdotool key alt+space
  x11_poll step menu_opened "$before" || { echo "the window menu did not open"; return 1; }
  # The window menu's last entry is Close.
  xdotool key Up Return
}
# The overflow of the calculate command, typed as a user would: one error box
# beside the window; after OK the window is alone again and closes as usual.
overflow_box_then_alt_f4() {
  xdotool type --delay "$X11_TYPE_DELAY" 1e300
  xdotool key Tab && xdotool type --delay "$X11_TYPE_DELAY" 9999
  xdotool key Tab && xdotool type --delay "$X11_TYPE_DELAY" 90
  xdotool key Tab m Tab Return
  if ! x11_poll start count_windows 2; then
    echo "expected the main window and one error box, saw $(program_windows | wc -l) windows"
    return 1
  fi
  local box
  box=$(program_windows | grep -vx "$window" | head -n1)
  box_active() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$box" ]; }
  x11_poll step box_active || { echo "the error box did not become active"; return 1; }
  xdotool key Return
  if ! x11_poll step count_windows 1; then
    echo "after OK expected the main window alone, saw $(program_windows | wc -l) windows"
    return 1
  fi
  x11_poll step active || { echo "the main window did not become active again"; return 1; }
  xdotool key alt+F4
}
# First shown, the whole window, frame included, stands centred on the
# 1024 x 768 screen: left = (1024 - outer width) / 2, truncated; top likewise.
centred_by_frame() {
  frame_geometry
  [ "$fx,$fy" = "$(((1024 - fwidth) / 2)),$(((768 - fheight) / 2))" ]
}
centred_by_outer_size_then_button() {
  if ! x11_poll step centred_by_frame; then
    echo "outer frame ${fwidth}x${fheight} at $fx,$fy is not centred"
    return 1
  fi
  close_with_button
}
end_with_sigterm() { kill -TERM "$program_pid"; }
end_with_sighup() { kill -HUP "$program_pid"; }

check() {
  local name=$1 action=$2
  shift 2
  if ! start_program "$@" || ! $action; then
    echo "FAIL: $name"
    sed 's/^/  | /' "$X11_WORK/program.log"
    failures=$((failures + 1))
    kill -KILL "$program_pid" 2>/dev/null
    wait "$program_pid" 2>/dev/null
    return
  fi
  wait_for_program
  if [ "$code" = 0 ]; then
    echo "PASS: $name ends the program with exit code 0"
    passes=$((passes + 1))
  else
    echo "FAIL: $name: exit code $code"
    sed 's/^/  | /' "$X11_WORK/program.log"
    failures=$((failures + 1))
  fi
}

check "button schliessen" close_with_button
check "centred by its outer size, then schliessen" centred_by_outer_size_then_button
check "close box" close_with_close_box
check "Alt+F4" close_with_alt_f4
check "window menu Close" close_with_window_menu
check "SIGTERM" end_with_sigterm
check "SIGHUP" end_with_sighup
check "overflow box, then Alt+F4" overflow_box_then_alt_f4
# Qt's own options and anything else on the command line change nothing: the
# window still comes up on this X server and closes the same way.
check "command line ignored" close_with_alt_f4 -platform offscreen -display :99 --help extra

echo "$passes passed, $failures failed"
[ "$failures" = 0 ]
