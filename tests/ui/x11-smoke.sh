#!/usr/bin/env bash
# Starts the program in a real X server (Xvfb, the xcb platform), checks that a
# window titled "Ostavel" with a client area of 297 x 288 appears, closes it
# with a click on "schliessen" and checks the exit code 0. Every wait is bounded.
set -uo pipefail
program="$1"
source "$(dirname "$0")/../xvfb.sh"

fail() { echo "x11-smoke: $*" >&2; exit 1; }
# Without the tools there is no X server to try: reported as skipped (77).
for tool in Xvfb xdotool xwininfo; do
  command -v "$tool" >/dev/null || { echo "x11-smoke: $tool is missing, skipped" >&2; exit 77; }
done

workdir="$(mktemp -d)"
xvfb_pid=""
program_pid=""
cleanup() {
  [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$workdir"
}
trap cleanup EXIT

start_xvfb "$workdir" || fail "Xvfb did not start"

env -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$workdir" "$program" >"$workdir/out.log" 2>&1 &
program_pid=$!

window=""
for _ in $(seq 100); do
  window="$(xdotool search --onlyvisible --name '^Ostavel$' 2>/dev/null | head -n1)"
  [ -n "$window" ] && break
  kill -0 "$program_pid" 2>/dev/null || fail "the program ended before showing its window"
  sleep 0.1
done
[ -n "$window" ] || fail "no visible window titled Ostavel"

info="$(xwininfo -id "$window")"
width="$(sed -n 's/^ *Width: *//p' <<<"$info")"
height="$(sed -n 's/^ *Height: *//p' <<<"$info")"
x="$(sed -n 's/^ *Absolute upper-left X: *//p' <<<"$info")"
y="$(sed -n 's/^ *Absolute upper-left Y: *//p' <<<"$info")"
[ "$width" = 297 ] && [ "$height" = 288 ] || fail "client area ${width}x${height}, expected 297x288"
# Without a window manager there is no frame: centred means (1024-297)/2, (768-288)/2.
[ "$x" = 363 ] && [ "$y" = 240 ] || fail "window at $x,$y, expected 363,240"

# "schliessen" spans 8..72 x 258..280 of the client area.
xdotool mousemove "$((x + 40))" "$((y + 269))" click 1

for _ in $(seq 100); do
  kill -0 "$program_pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$program_pid" 2>/dev/null; then
  fail "still running 10 s after the click on schliessen"
fi
wait "$program_pid"
code=$?
program_pid=""
[ "$code" = 0 ] || { cat "$workdir/out.log" >&2; fail "exit code $code"; }
echo "x11-smoke: window ${width}x${height} at $x,$y; closed with exit code 0"
