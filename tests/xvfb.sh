# Sourced by the tests that need a real X server.
#   start_xvfb WORKDIR
# Starts Xvfb (1024 x 768, 24 bits) on a display number the server picks
# itself among the free ones, so tests that run side by side never race for
# one; exports DISPLAY and sets xvfb_pid. Returns non-zero if no server came up
# within 5 s.
start_xvfb() {
  local work=$1
  : >"$work/display"
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 50); do
    if [ -s "$work/display" ]; then
      DISPLAY=":$(tr -d '[:space:]' <"$work/display")"
      export DISPLAY
      xwininfo -root >/dev/null 2>&1 && return 0
    fi
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.1
  done
  return 1
}
