#!/usr/bin/env bash
# Starts the program in a real X server (Xvfb) under a window manager
# (openbox) and ends it every way a user or the system can; each way must end
# the process with exit code 0 within a few seconds.
#   close_paths.sh PROGRAM
# Exit code 77 (skipped) when Xvfb, xdotool or openbox is missing.
set -u
program=$1
source "$(dirname "$0")/../xvfb.sh"
for tool in Xvfb xdotool openbox xwininfo xprop; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool missing"; exit 77; }
done

work=$(mktemp -d)
server_pid=""
wm_pid=""
cleanup() {
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

started=0
start_xvfb "$work" && started=1
server_pid=$xvfb_pid
[ "$started" = 1 ] || { echo "FAIL: no X server could be started"; exit 1; }
unset QT_QPA_PLATFORM WAYLAND_DISPLAY SESSION_MANAGER

HOME="$work" openbox --sm-disable >"$work/openbox.log" 2>&1 &
wm_pid=$!
for _ in $(seq 50); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.1
done

failures=0
passes=0
program_pid=""
window=""
code=""

start_program() {
  "$program" "$@" >"$work/program.log" 2>&1 &
  program_pid=$!
  window=$(timeout 20 xdotool search --sync --onlyvisible --pid "$program_pid" --name '^Ostavel$' 2>/dev/null | head -n1)
  if [ -z "$window" ]; then
    echo "no window of the program appeared"
    return 1
  fi
  xdotool windowactivate --sync "$window" >/dev/null 2>&1
  sleep 0.3
}

# Waits up to 10 s for the program to end by itself; sets `code` to its exit
# code. (Not in a subshell: only this shell can wait for its child.)
wait_for_program() {
  for _ in $(seq 100); do
    kill -0 "$program_pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$program_pid" 2>/dev/null; then
    kill -KILL "$program_pid" 2>/dev/null
    wait "$program_pid" 2>/dev/null
    code="still running after 10 s"
    return
  fi
  wait "$program_pid"
  code=$?
}

# The outer frame the window manager put around the window.
frame_of() {
  local w=$1 parent
  while :; do
    parent=$(xwininfo -id "$w" -tree | awk '/Parent window id/ {print $4}')
    if [ -z "$parent" ] || xwininfo -id "$parent" | grep -q '(the root window)'; then
      echo "$w"
      return
    fi
    w=$parent
  done
}

close_with_button() {
  # "schliessen" sits at 8,258 (65 x 23) in the client area.
  xdotool mousemove --window "$window" 40 269 click 1
}
close_with_close_box() {
  local frame geometry x y width
  frame=$(frame_of "$window")
  geometry=$(xwininfo -id "$frame")
  x=$(awk '/Absolute upper-left X/ {print $4}' <<<"$geometry")
  y=$(awk '/Absolute upper-left Y/ {print $4}' <<<"$geometry")
  width=$(awk '/Width:/ {print $2}' <<<"$geometry")
  # The close box is the rightmost button of the title bar.
  xdotool mousemove $((x + width - 12)) $((y + 10)) click 1
}
close_with_alt_f4() { xdotool key alt+F4; }
close_with_window_menu() {
  xdotool key alt+space
  sleep 0.5
  # The window menu's last entry is Close.
  xdotool key Up Return
}
# The overflow of the calculate command, typed as a user would: one error box
# beside the window; after OK the window is alone again and closes as usual.
overflow_box_then_alt_f4() {
  xdotool type --delay 40 1e300
  xdotool key Tab && xdotool type --delay 40 9999
  xdotool key Tab && xdotool type --delay 40 90
  xdotool key Tab m Tab Return
  sleep 1
  local windows
  windows=$(xdotool search --onlyvisible --pid "$program_pid" --name '^Ostavel$' | wc -l)
  if [ "$windows" != 2 ]; then
    echo "expected the main window and one error box, saw $windows windows"
    return 1
  fi
  xdotool key Return
  sleep 0.5
  windows=$(xdotool search --onlyvisible --pid "$program_pid" --name '^Ostavel$' | wc -l)
  if [ "$windows" != 1 ]; then
    echo "after OK expected the main window alone, saw $windows windows"
    return 1
  fi
  xdotool windowactivate --sync "$window" >/dev/null 2>&1
  xdotool key alt+F4
}
# First shown, the whole window, frame included, stands centred on the
# 1024 x 768 screen: left = (1024 - outer width) / 2, truncated; top likewise.
centred_by_outer_size_then_button() {
  local frame geometry x y width height
  frame=$(frame_of "$window")
  geometry=$(xwininfo -id "$frame")
  x=$(awk '/Absolute upper-left X/ {print $4}' <<<"$geometry")
  y=$(awk '/Absolute upper-left Y/ {print $4}' <<<"$geometry")
  width=$(awk '/Width:/ {print $2}' <<<"$geometry")
  height=$(awk '/Height:/ {print $2}' <<<"$geometry")
  if [ "$frame" = "$window" ] || [ "$x,$y" != "$(((1024 - width) / 2)),$(((768 - height) / 2))" ]; then
    echo "outer frame ${width}x${height} at $x,$y is not centred"
    return 1
  fi
  close_with_button
}
end_with_sigterm() { kill -TERM "$program_pid"; }
end_with_sighup() { kill -HUP "$program_pid"; }

check() {
  local name=$1 action=$2
  shift 2
  if ! start_program "$@"; then
    echo "FAIL: $name: $(cat "$work/program.log")"
    failures=$((failures + 1))
    kill -KILL "$program_pid" 2>/dev/null
    wait "$program_pid" 2>/dev/null
    return
  fi
  if ! $action; then
    echo "FAIL: $name"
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
    sed 's/^/  | /' "$work/program.log"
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
# Qt's own options and anything else on the command line change nothing: the
# window still comes up on this X server and closes the same way.
check "overflow box, then Alt+F4" overflow_box_then_alt_f4
check "command line ignored" close_with_alt_f4 -platform offscreen -display :0 --help extra

echo "$passes passed, $failures failed"
[ "$failures" = 0 ]
