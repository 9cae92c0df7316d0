# SPDX-FileCopyrightText: The Ostavel developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by every test that needs a real X server. It starts what the test
# asks for and takes all of it down again when the test's shell exits.
#
#   x11_require TOOL...       exit 77 (skipped) unless every tool is on PATH
#   x11_start_server [WxHxD]  Xvfb on a display it picks itself; exports DISPLAY
#   x11_start_wm              openbox, returning once it manages the screen
#   x11_spawn VAR CMD...      runs CMD in the background, its pid into VAR;
#                             it is killed at the end if still running
#   x11_poll BOUND CMD...     runs CMD every 0.1 s until it succeeds; fails
#                             once the named BOUND (below) has passed
#   x11_frame_of WINDOW       the window manager's frame around WINDOW (or
#                             WINDOW itself where it has none), as 0x...
#   x11_watch_maps FILE       records where the X server maps, moves and
#                             reparents the root's windows, into FILE
#   x11_ui_rect FILE WIDGET   "x y width height" of a widget in a .ui file
#
# The harness owns every wait. Each bound has a name, and all of them are
# scaled by one factor, OSTAVEL_TEST_TIMEOUT_SCALE (default 1; 3 gives a slow
# machine three times as long). They are exported in seconds, so that the
# Python readers the tests start wait exactly as long:
#   start   a server, window manager, bus, program or window comes up
#   step    the window answers one action of the user
#   settle  the screen stands still, for a shot
#   end     a program ends
# X11_TYPE_DELAY is the pause between two typed keys, in milliseconds.
#
# The server runs with -noreset: without it, Xvfb resets whenever its last
# client disconnects, so a client that connects right after a short-lived one
# (a readiness probe, the window manager) can meet a server in the middle of
# its reset and be refused.
#
# Every wait polls for the condition it needs, with a bound generous enough
# for a loaded machine; nothing sleeps a fixed time and hopes.

x11_scaled() {
  awk -v bound="$1" -v scale="${OSTAVEL_TEST_TIMEOUT_SCALE:-1}" 'BEGIN {
    if (scale !~ /^[0-9]*\.?[0-9]+$/ || scale + 0 <= 0) {
      print "OSTAVEL_TEST_TIMEOUT_SCALE must be a positive number" > "/dev/stderr"
      exit 1
    }
    v = bound * scale
    printf "%d\n", (v == int(v)) ? v : int(v) + 1
  }'
}
X11_BOUND_START="$(x11_scaled 60)" || exit 1
X11_BOUND_STEP="$(x11_scaled 30)" || exit 1
X11_BOUND_SETTLE="$(x11_scaled 30)" || exit 1
X11_BOUND_END="$(x11_scaled 60)" || exit 1
X11_TYPE_DELAY=40
export X11_BOUND_START X11_BOUND_STEP X11_BOUND_SETTLE X11_BOUND_END X11_TYPE_DELAY

X11_WORK="$(mktemp -d)"
x11_pids=()

x11_cleanup() {
  local i
  for ((i = ${#x11_pids[@]} - 1; i >= 0; i--)); do
    kill "${x11_pids[i]}" 2>/dev/null
  done
  for pid in "${x11_pids[@]}"; do
    wait "$pid" 2>/dev/null
  done
  rm -rf "$X11_WORK"
}
trap x11_cleanup EXIT

x11_require() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is missing" >&2; exit 77; }
  done
}

# The accessibility bus and Python's bindings to it, or skip.
x11_require_atspi() {
  [ -x /usr/libexec/at-spi-bus-launcher ] || { echo "SKIP: at-spi2-core is missing" >&2; exit 77; }
  /usr/bin/python3 -c 'import gi; gi.require_version("Atspi", "2.0")' 2>/dev/null ||
    { echo "SKIP: the Atspi bindings (gir1.2-atspi-2.0) are missing" >&2; exit 77; }
}

# x11_fail NAME MESSAGE: says why the test NAME failed, shows the program's
# and the reader's logs, and ends the test.
x11_fail() {
  local name=$1 log
  shift
  echo "$name: $*" >&2
  for log in out reader; do
    [ -s "$X11_WORK/$log.log" ] && sed "s/^/  $log | /" "$X11_WORK/$log.log" >&2
  done
  exit 1
}

x11_poll() {
  local -n x11_poll_bound="X11_BOUND_${1^^}"
  local seconds=$x11_poll_bound i
  shift
  for ((i = 0; i < seconds * 10; i++)); do
    "$@" && return 0
    sleep 0.1
  done
  "$@"
}

x11_spawn() {
  local -n x11_spawn_pid=$1
  shift
  "$@" &
  x11_spawn_pid=$!
  x11_pids+=("$x11_spawn_pid")
}

x11_server_answers() {
  [ -s "$X11_WORK/display" ] || return 1
  DISPLAY=":$(tr -d '[:space:]' <"$X11_WORK/display")"
  export DISPLAY
  xdpyinfo >/dev/null 2>&1
}

x11_start_server() {
  local screen=${1:-1024x768x24} pid
  : >"$X11_WORK/display"
  x11_spawn pid Xvfb -displayfd 3 -noreset -nolisten tcp -screen 0 "$screen" \
    3>"$X11_WORK/display" >"$X11_WORK/xvfb.log" 2>&1
  if ! x11_poll start x11_server_answers; then
    echo "Xvfb did not come up within $X11_BOUND_START s:" >&2
    cat "$X11_WORK/xvfb.log" >&2
    return 1
  fi
}

# The window manager has taken over once the root window names its check
# window and that window exists.
x11_wm_manages() {
  local id
  id="$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | sed -n 's/.*window id # //p')"
  [ -n "$id" ] && xprop -id "$id" _NET_WM_NAME >/dev/null 2>&1
}

x11_start_wm() {
  local pid
  mkdir -p "$X11_WORK/home"
  x11_spawn pid env HOME="$X11_WORK/home" openbox --sm-disable >"$X11_WORK/openbox.log" 2>&1
  if ! x11_poll start x11_wm_manages; then
    echo "openbox did not manage the screen within $X11_BOUND_START s:" >&2
    cat "$X11_WORK/openbox.log" >&2
    return 1
  fi
}

# Sets window to the first visible window whose title is exactly $1
# (default Ostavel); fails while there is none. For x11_poll.
window=""
x11_find_window() {
  window="$(xdotool search --onlyvisible --name "^${1:-Ostavel}\$" 2>/dev/null | head -n 1)"
  [ -n "$window" ]
}

# Shoots window $1 ("root" for the screen) into $2; fails until two shots in
# a row agree, so that a shot taken by x11_poll shows the last repaint.
x11_shoot() {
  import -window "$1" "$2.next.png" 2>/dev/null || return 1
  if [ -f "$2" ] && cmp -s "$2" "$2.next.png"; then
    rm -f "$2.next.png"
    return 0
  fi
  mv "$2.next.png" "$2"
  return 1
}

x11_frame_of() {
  local w parent
  w="$(printf '0x%x' "$1")"
  while :; do
    parent=$(xwininfo -id "$w" -tree 2>/dev/null | awk '/Parent window id/ {print $4}')
    if [ -z "$parent" ] || xwininfo -id "$parent" | grep -q '(the root window)'; then
      echo "$w"
      return
    fi
    w=$parent
  done
}

x11_watch_maps() {
  local pid
  : >"$1"
  x11_spawn pid /usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/watch-maps.py" >"$1" 2>&1
  # The watcher says when it listens.
  x11_poll start grep -q '^listening' "$1"
}

x11_ui_rect() {
  awk -v name="$2" '
    $0 ~ "<widget [^>]*name=\"" name "\"" { found = 1 }
    found && /<x>/      { gsub(/[^0-9]/, ""); x = $0 }
    found && /<y>/      { gsub(/[^0-9]/, ""); y = $0 }
    found && /<width>/  { gsub(/[^0-9]/, ""); w = $0 }
    found && /<height>/ { gsub(/[^0-9]/, ""); h = $0; print x, y, w, h; exit }
  ' "$1"
}
