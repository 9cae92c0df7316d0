#!/usr/bin/env bash
# SPDX-FileCopyrightText: The Ostavel developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The window at the scale factors 1, 1.25, 1.5, 1.75 and 2 in a real X server
# under a window manager (openbox). At each scale:
# - worked row 11 is typed and calculated, and a warning box is brought up;
#   the box asks the window manager for a close button only and a fixed size
#   (_MOTIF_WM_HINTS, WM_NORMAL_HINTS), and the window manager offers neither
#   maximising nor resizing it (_NET_WM_ALLOWED_ACTIONS);
# - the main window is mapped where it stays, its frame centred on the screen
#   (from the X server's own events: watch-maps.py); the warning box's frame
#   stands centred too;
# - the window is shot once the box is gone, and checked (scale.py): the
#   etched frames, the interval list's field in the entries' colour, the logo
#   in whole device pixels;
#   OCR reads the interest box: it shows the first digits, "190304";
# - "50000" typed into the amount shows with the same ink as the day count
#   "50000" in the duration list: the list cuts off no column;
# - the amount's context menu is opened with the mouse and shot; OCR reads
#   German entries in it.
#   scale.sh PROGRAM [DIRECTORY]
# With DIRECTORY the shots (PNG) are kept there, to be looked at.
set -uo pipefail
program=$1
keep=${2:-}
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../x11/harness.sh"
x11_require Xvfb openbox xdotool xprop xwininfo xdpyinfo import convert tesseract /usr/bin/python3
/usr/bin/python3 -c 'import Xlib' 2>/dev/null ||
  { echo "SKIP: python3-xlib is missing" >&2; exit 77; }
tesseract --list-langs 2>/dev/null | grep -qx deu ||
  { echo "SKIP: tesseract reads no German (tesseract-ocr-deu)" >&2; exit 77; }

shots="$X11_WORK/shots"
mkdir -p "$shots"
failures=()
keep_shots() {
  [ -n "$keep" ] || return 0
  mkdir -p "$keep"
  cp "$shots"/*.png "$keep"/ 2>/dev/null
}
fail() {
  echo "scale: $*" >&2
  [ -s "$X11_WORK/out.log" ] && sed 's/^/  | /' "$X11_WORK/out.log" >&2
  keep_shots
  exit 1
}
note() { echo "scale: $*" >&2; failures+=("$*"); }

screen_width=1600
screen_height=1200
x11_start_server "${screen_width}x${screen_height}x24" || fail "no X server"
x11_start_wm || fail "no window manager"
x11_watch_maps "$X11_WORK/maps.log" || fail "no watcher of the X server's events"
convert "$here/../../ui/assets/logo.bmp" "$X11_WORK/logo.ppm" || fail "the logo bitmap cannot be read"

no_window() { ! xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1; }
focused() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]; }
ended() { ! kill -0 "$1" 2>/dev/null; }
# Where a control of the form description lies in the window, in device pixels.
read_rect() { x11_ui_rect "$here/../../ui/Unit1.ui" "$1"; }
at_scale() { awk -v v="$1" -v s="$scale" 'BEGIN { printf "%d", v * s + 0.5 }'; }
check() { /usr/bin/python3 "$here/scale.py" "$1" "$scale" "$2" "${@:3}"; }
# A frame's "x y width height" on the screen.
frame_geometry() {
  xwininfo -id "$(x11_frame_of "$1")" | awk '
    /Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 }
    /Width:/ { w = $2 } /Height:/ { h = $2 } END { print x, y, w, h }'
}
framed() { [ "$(x11_frame_of "$1")" != "$(printf '0x%x' "$1")" ]; }
# Centred on the screen, frame and all: (screen - outer) / 2, truncated. At a
# fractional scale or 2 the window's position is a whole number of logical
# pixels, which may miss that device pixel by one.
centred() {
  local x=$1 y=$2 w=$3 h=$4 slack=1 dx dy
  [ "$scale" = 1 ] && slack=0
  dx=$((x - (screen_width - w) / 2))
  dy=$((y - (screen_height - h) / 2))
  ((dx >= -slack && dx <= slack && dy >= -slack && dy <= slack))
}

for scale in 1 1.25 1.5 1.75 2; do
  x11_spawn program_pid env -u WAYLAND_DISPLAY -u SESSION_MANAGER QT_QPA_PLATFORM=xcb \
    QT_SCALE_FACTOR="$scale" LC_ALL=de_DE.UTF-8 XDG_RUNTIME_DIR="$X11_WORK" \
    "$program" >"$X11_WORK/out.log" 2>&1
  x11_poll start x11_find_window Ostavel || fail "no window at scale $scale"
  main=$window
  x11_poll step framed "$main" || fail "the window manager did not frame the window at scale $scale"

  # Where the window was first mapped (its frame, by the X server's events) is
  # where it stands, centred.
  frame="$(x11_frame_of "$main")"
  read -r mx my _ < <(awk -v f="$frame" '$1 == "map" && $2 == f { print $3, $4; exit }' "$X11_WORK/maps.log")
  read -r fx fy fw fh <<<"$(frame_geometry "$main")"
  [ -n "${mx:-}" ] || note "no map of the frame $frame seen at scale $scale"
  [ "${mx:-}" = "$fx" ] && [ "${my:-}" = "$fy" ] ||
    note "the window was mapped at ${mx:-?},${my:-?} and then stood at $fx,$fy at scale $scale"
  centred "$fx" "$fy" "$fw" "$fh" ||
    note "the window's frame ${fw}x${fh} stands at $fx,$fy, not centred, at scale $scale"
  xdotool windowactivate "$main" 2>/dev/null
  x11_poll step focused "$main" || fail "the window never got the focus at scale $scale"

  # Worked row 11, calculated; then a rate it refuses: the warning box comes
  # up only once the calculation before it is done.
  xdotool type --delay "$X11_TYPE_DELAY" "200"
  xdotool key Tab
  xdotool type --delay "$X11_TYPE_DELAY" "5e4"
  xdotool key Tab
  xdotool type --delay "$X11_TYPE_DELAY" "5"
  xdotool key Tab h Tab Return shift+Tab shift+Tab
  xdotool type --delay "$X11_TYPE_DELAY" "99"
  xdotool key Tab Tab Return
  x11_poll step x11_find_window Warnung || fail "no warning box at scale $scale"
  box=$window
  x11_poll step framed "$box" || fail "the window manager did not frame the warning box at scale $scale"
  read -r bx by bw bh <<<"$(frame_geometry "$box")"
  centred "$bx" "$by" "$bw" "$bh" ||
    note "the warning box's frame ${bw}x${bh} stands at $bx,$by, not centred, at scale $scale"
  x11_poll settle x11_shoot root "$shots/box-$scale.png" || note "the screen never stood still at scale $scale"

  # What the box asks for: functions and decorations of _MOTIF_WM_HINTS
  # without minimise (0x08, 0x20) or maximise (0x10, 0x40); a fixed size.
  read -r _ functions decorations _ < <(xprop -id "$box" _MOTIF_WM_HINTS 2>/dev/null |
    sed -n 's/.*= //p' | tr -d ',')
  [ -n "${decorations:-}" ] || note "warning box without _MOTIF_WM_HINTS at scale $scale"
  (( (${functions:-0} & 0x18) == 0 )) || note "warning box asks to be minimised or maximised: functions $functions"
  (( (${decorations:-0} & 0x60) == 0 )) || note "warning box asks for minimise or maximise buttons: decorations $decorations"
  hints="$(xprop -id "$box" WM_NORMAL_HINTS 2>/dev/null)"
  minimum="$(sed -n 's/.*minimum size: //p' <<<"$hints")"
  maximum="$(sed -n 's/.*maximum size: //p' <<<"$hints")"
  [ -n "$minimum" ] && [ "$minimum" = "$maximum" ] ||
    note "warning box not of a fixed size at scale $scale: minimum '$minimum', maximum '$maximum'"
  # What openbox makes of it. It keeps a minimise button on every dialog
  # whatever the hints say (and offers fullscreen), so those two are its own.
  allowed="$(xprop -id "$box" _NET_WM_ALLOWED_ACTIONS 2>/dev/null)"
  grep -q _NET_WM_ACTION_CLOSE <<<"$allowed" || note "warning box cannot be closed at scale $scale: $allowed"
  for action in MAXIMIZE_HORZ MAXIMIZE_VERT RESIZE; do
    grep -q "_NET_WM_ACTION_$action\b" <<<"$allowed" && note "warning box offers $action at scale $scale"
  done
  xdotool key Return
  x11_poll step no_window Warnung || fail "the warning box stayed at scale $scale"

  # The window with the results of worked row 11, its frames checked.
  x11_poll settle x11_shoot "$main" "$shots/window-$scale.png" || note "the window never stood still at scale $scale"
  convert "$shots/window-$scale.png" "$X11_WORK/window.ppm"
  check frames "$X11_WORK/window.ppm" || note "frames at scale $scale"
  # shellcheck disable=SC2046 # the rectangles are four words each
  check field "$X11_WORK/window.ppm" $(read_rect Zinsverrechnung) $(read_rect Anlagebetrag) ||
    note "the interval list's field at scale $scale"
  # shellcheck disable=SC2046
  check logo "$X11_WORK/window.ppm" $(read_rect Image1) "$X11_WORK/logo.ppm" ||
    note "the logo at scale $scale"
  # The interest shows its first digits: "190304", not a tail of them.
  read -r zx zy zw zh <<<"$(read_rect Zinsertrag)"
  convert "$shots/window-$scale.png" \
    -crop "$(at_scale "$zw")x$(at_scale "$zh")+$(at_scale "$zx")+$(at_scale "$zy")" +repage \
    -colorspace Gray -resize 400% -threshold 60% "$X11_WORK/interest.png"
  interest="$(tesseract "$X11_WORK/interest.png" - --psm 7 2>/dev/null | tr -d ' \n')"
  [[ "$interest" == 190304* ]] || note "the interest box reads '$interest' at scale $scale"

  # The day count "50000" whole: the same text typed into the amount, where
  # there is room for it, shows the same columns of ink. The focus is on the
  # rate, where the warning put it.
  xdotool key shift+Tab shift+Tab
  xdotool type --delay "$X11_TYPE_DELAY" "50000"
  # Away from both, so that no caret or selection is drawn in them.
  xdotool key shift+Tab
  rm -f "$shots/fifty-$scale.png"
  x11_poll settle x11_shoot "$main" "$shots/fifty-$scale.png" || note "the window never stood still at scale $scale"
  convert "$shots/fifty-$scale.png" "$X11_WORK/fifty.ppm"
  # shellcheck disable=SC2046
  check whole-text "$X11_WORK/fifty.ppm" $(read_rect Anlagebetrag) $(read_rect Anlagedauer) ||
    note "\"50000\" in the duration list at scale $scale"

  # The amount's context menu, opened with the right mouse button.
  read -r ax ay aw ah <<<"$(read_rect Anlagebetrag)"
  xdotool mousemove --window "$main" "$(at_scale $((ax + aw / 2)))" "$(at_scale $((ay + ah / 2)))" click 3
  menu=""
  menu_up() {
    menu="$(xdotool search --onlyvisible --pid "$program_pid" 2>/dev/null | grep -vx "$main" | head -n1)"
    [ -n "$menu" ]
  }
  if x11_poll step menu_up; then
    x11_poll settle x11_shoot "$menu" "$shots/menu-$scale.png" || note "the menu never stood still at scale $scale"
    x11_poll settle x11_shoot root "$shots/screen-$scale.png"
    # Greyed entries turn black too, so that OCR reads them all.
    convert "$shots/menu-$scale.png" -colorspace Gray -resize 300% -threshold 90% "$X11_WORK/menu.png"
    read_menu="$(tesseract "$X11_WORK/menu.png" - -l deu 2>/dev/null)"
    for entry in "Rückgängig" "Ausschneiden" "Kopieren" "Einfügen" "Löschen" "Alles auswählen"; do
      grep -q "$entry" <<<"$read_menu" ||
        note "context menu at scale $scale: no '$entry' in: $(tr '\n' '|' <<<"$read_menu")"
    done
    xdotool key Escape
  else
    note "no context menu at scale $scale"
  fi

  kill "$program_pid" 2>/dev/null
  x11_poll end ended "$program_pid" || fail "the program did not end at scale $scale"
done

keep_shots
[ ${#failures[@]} = 0 ] || fail "${#failures[@]} problem(s)"
echo "scale: mapped where it stays, centred; frames and logo crisp, interval list in the entries' colour, \"50000\" whole, first digits shown, warning boxes centred and fixed with a close button only, context menus German at 1, 1.25, 1.5, 1.75 and 2"
