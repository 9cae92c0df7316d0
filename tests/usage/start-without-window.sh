#!/usr/bin/env bash
# SPDX-FileCopyrightText: The Ostavel developers
# SPDX-License-Identifier: GPL-3.0-or-later
# ostavel where no window can open: without a display, with a display that
# no X server answers, with a Qt platform that does not exist. Each time one
# line on standard error that names the problem, nothing on standard output,
# exit code 1; never Qt's abort. And ./run without a display says so before
# it installs or builds anything.
#
#   tests/usage/start-without-window.sh OSTAVEL RUN
set -euo pipefail
program="$1"
run_script="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# A display number no X server here listens on.
free=90
while [ -e "/tmp/.X11-unix/X$free" ] || [ -e "/tmp/.X$free-lock" ]; do free=$((free + 1)); done

failures=0
check() {  # NAME EXPECTED-LINE (a glob) ENVIRONMENT...
  local name="$1" want="$2"
  shift 2
  local rc=0
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_SESSION_TYPE "$@" \
    "$program" >"$work/out" 2>"$work/err" </dev/null || rc=$?
  local err
  err="$(cat "$work/err")"
  # shellcheck disable=SC2053
  if [ "$rc" -ne 1 ] || [ -s "$work/out" ] || [ "$(wc -l <"$work/err")" -ne 1 ] ||
     [[ "$err" != $want ]]; then
    echo "$name: exit code $rc (expected 1); standard output: '$(cat "$work/out")'"
    echo "  standard error: '$err'"
    echo "  expected one line: '$want'"
    failures=$((failures + 1))
  fi
}

check "no display" "ostavel: no X display; DISPLAY is not set"
check "empty DISPLAY" "ostavel: no X display; DISPLAY is not set" DISPLAY=
check "no X server at :$free" "ostavel: cannot open the window: *:$free*" DISPLAY=":$free"
# On a Wayland desktop too the window needs X (through XWayland).
check "Wayland session without X" "ostavel: no X display; DISPLAY is not set" \
  XDG_SESSION_TYPE=wayland XDG_CURRENT_DESKTOP=KDE WAYLAND_DISPLAY=wayland-0
check "unknown platform" "ostavel: cannot open the window: *no-such-platform*" \
  QT_QPA_PLATFORM=no-such-platform DISPLAY=":$free"

# ./run: installing and building are stubs that note the call.
mkdir "$work/stubs"
for command in apt-get sudo cmake dpkg-query; do
  printf '#!/bin/sh\necho "%s $*" >>"%s/called"\nexit 1\n' "$command" "$work" >"$work/stubs/$command"
  chmod +x "$work/stubs/$command"
done
program="$run_script"
check "./run without a display" "run: no display to open the window on *xvfb-run ./run" \
  PATH="$work/stubs:$PATH"
if [ -s "$work/called" ]; then
  echo "./run without a display ran:"; cat "$work/called"; failures=$((failures + 1))
fi

[ "$failures" -eq 0 ] || exit 1
echo "start-without-window: every case said why in one line and exited 1"
