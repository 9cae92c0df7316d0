# SPDX-FileCopyrightText: The Ostavel developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Orca, Debian's screen reader, for a test to listen to. Sourced after
# tests/x11/harness.sh, whose bounds, x11_poll and x11_spawn it uses; the test
# starts its X server first (x11_start_server). Everything runs private to the
# test: its own session bus, accessibility bus, speech-dispatcher (on libao's
# null output, for machines without a sound device) and Orca, each with its
# own HOME and settings, so that tests may run side by side.
#
#   orca_require          exit 77 (skipped), with a message, unless Orca,
#                         speech-dispatcher, dbus-daemon and the accessibility
#                         bus launcher are installed
#   orca_start            starts the session bus (DBUS_SESSION_BUS_ADDRESS is
#                         exported: start the program under test after this),
#                         the accessibility bus, speech-dispatcher and Orca;
#                         returns once Orca listens to the accessibility bus
#   orca_mark             prints how many lines Orca has spoken so far: a
#                         position to wait or count from
#   orca_wait_spoken FROM ERE
#                         waits (bound: step) for a line spoken after position
#                         FROM that matches the extended regular expression
#                         ERE (grep -E); prints the first such line. Returns 1
#                         after the bound, printing what was spoken to stderr
#   orca_count FROM ERE   prints how many lines spoken after FROM match ERE
#   orca_spoken [FROM]    prints the lines spoken after FROM (default 0)
#   orca_dump             the spoken lines and the tail of each log, to stderr
#
# A spoken line is one utterance as Orca hands it to speech, whole, newlines
# made blanks, e.g. "Zinsertrag in EUR: read only text 5,02". Orca speaks in
# English (its role names: "push button", "combo box"); the program under
# test keeps its own locale. The lines are in $ORCA_SPOKEN; Orca's debug log
# (line-buffered, at its INFO level: every utterance and event it handles) is
# $ORCA_DEBUG_LOG.
#
# The processes end with the test's shell, Orca first, as the X harness ends
# them in reverse order of starting.

ORCA_HOME="$X11_WORK/orca-home"
ORCA_SPOKEN="$X11_WORK/orca-spoken.txt"
ORCA_DEBUG_LOG="$X11_WORK/orca-debug.log"
export ORCA_SPOKEN ORCA_DEBUG_LOG

orca_require() {
  x11_require orca speech-dispatcher dbus-daemon dbus-send
  [ -x /usr/libexec/at-spi-bus-launcher ] ||
    { echo "SKIP: at-spi2-core (the accessibility bus launcher) is missing" >&2; exit 77; }
  /usr/bin/python3 -c 'import pyatspi, speechd' 2>/dev/null ||
    { echo "SKIP: Orca's Python modules (pyatspi, speechd) are missing" >&2; exit 77; }
}

# The settings of speech-dispatcher, libao and Orca, in a HOME of their own.
orca_write_settings() {
  local config="$ORCA_HOME/.config" data="$ORCA_HOME/.local/share"
  mkdir -p "$config/speech-dispatcher" "$data/orca" "$ORCA_HOME/run" "$ORCA_HOME/speechd-log"
  chmod 700 "$ORCA_HOME/run"
  echo "default_driver=null" >"$ORCA_HOME/.libao"
  cat >"$config/speech-dispatcher/speechd.conf" <<'EOF'
LogLevel 1
AudioOutputMethod "libao"
AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"
DefaultModule espeak-ng
DefaultLanguage "en"
EOF
  # Read by Orca while it starts, before it looks for other Orcas.
  cat >"$data/orca/orca-customizations.py" <<'EOF'
import logging
import os
import re

from orca import debug

# Every line reaches the log as it is written, so a test can wait for it.
if debug.debugFile:
    debug.debugFile.reconfigure(line_buffering=True)
    debug.debugLevel = debug.LEVEL_INFO


class Spoken(logging.Handler):
    """Each utterance, one a line, as it goes to speech."""

    # "SPEECH OUTPUT: 'text'", then a voice's name or the voice's settings.
    LINE = re.compile(r"SPEECH OUTPUT: '(.*)'(?: voice=\S+)?(?: ?\{.*\})?$", re.S)

    def __init__(self, path):
        super().__init__()
        self.out = open(path, "a", buffering=1, encoding="utf-8")

    def emit(self, record):
        said = self.LINE.match(record.getMessage())
        if said:
            self.out.write(said.group(1).replace("\n", " ").strip() + "\n")


spoken = logging.getLogger("speech")
spoken.setLevel(logging.INFO)
spoken.addHandler(Spoken(os.environ["ORCA_SPOKEN"]))

# Orca refuses to start beside another Orca of the same user; tests running
# side by side each have buses of their own and do not meet.
import __main__
if hasattr(__main__, "otherOrcas"):
    __main__.otherOrcas = lambda: []
EOF
  : >"$ORCA_SPOKEN"
}

orca_bus_answers() {
  dbus-send --session --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.Peer.Ping \
    >/dev/null 2>&1
}

# Asked without starting one: the bus would start a launcher of its own.
orca_a11y_bus_answers() {
  dbus-send --session --print-reply --dest=org.freedesktop.DBus / \
    org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus 2>/dev/null | grep -q 'boolean true'
}

orca_listens() {
  grep -q "ORCA: Starting ATSPI registry" "$ORCA_DEBUG_LOG" 2>/dev/null
}

orca_start() {
  local pid env
  orca_write_settings
  DBUS_SESSION_BUS_ADDRESS="unix:path=$X11_WORK/orca-session-bus"
  export DBUS_SESSION_BUS_ADDRESS
  x11_spawn pid dbus-daemon --session --nofork --nopidfile --address="$DBUS_SESSION_BUS_ADDRESS" \
    >"$X11_WORK/orca-dbus.log" 2>&1
  x11_poll start orca_bus_answers || { echo "orca: no session bus" >&2; orca_dump; return 1; }
  x11_spawn pid /usr/libexec/at-spi-bus-launcher --launch-immediately \
    >"$X11_WORK/orca-a11y-bus.log" 2>&1
  x11_poll start orca_a11y_bus_answers ||
    { echo "orca: no accessibility bus" >&2; orca_dump; return 1; }

  env=(HOME="$ORCA_HOME" XDG_CONFIG_HOME="$ORCA_HOME/.config"
    XDG_DATA_HOME="$ORCA_HOME/.local/share" XDG_CACHE_HOME="$ORCA_HOME/.cache"
    XDG_RUNTIME_DIR="$ORCA_HOME/run" GSETTINGS_BACKEND=memory LC_ALL=C.UTF-8 LANGUAGE=
    SPEECHD_ADDRESS="unix_socket:$ORCA_HOME/run/speechd.sock")
  x11_spawn pid env "${env[@]}" speech-dispatcher --run-single --timeout 0 --log-level 1 \
    --config-dir "$ORCA_HOME/.config/speech-dispatcher" --log-dir "$ORCA_HOME/speechd-log" \
    --communication-method unix_socket --socket-path "$ORCA_HOME/run/speechd.sock" \
    >"$X11_WORK/orca-speechd.log" 2>&1
  x11_poll start test -S "$ORCA_HOME/run/speechd.sock" ||
    { echo "orca: speech-dispatcher did not come up" >&2; orca_dump; return 1; }

  x11_spawn pid env "${env[@]}" orca --debug-file="$ORCA_DEBUG_LOG" \
    >"$X11_WORK/orca-out.log" 2>&1
  x11_poll start orca_listens || { echo "orca: Orca did not come up" >&2; orca_dump; return 1; }
}

orca_mark() {
  wc -l <"$ORCA_SPOKEN" | tr -d ' '
}

orca_spoken() {
  tail -n +"$((${1:-0} + 1))" "$ORCA_SPOKEN"
}

orca_count() {
  orca_spoken "$1" | grep -cE -- "$2"
}

orca_heard() {
  orca_spoken "$1" | grep -m1 -E -- "$2"
}

orca_wait_spoken() {
  if x11_poll step orca_heard "$1" "$2" >/dev/null; then
    orca_heard "$1" "$2"
    return 0
  fi
  echo "orca: nothing spoken matched /$2/ within $X11_BOUND_STEP s; spoken since $1:" >&2
  orca_spoken "$1" | sed 's/^/  said | /' >&2
  return 1
}

orca_dump() {
  local log
  echo "orca: spoken lines:" >&2
  sed 's/^/  said | /' "$ORCA_SPOKEN" >&2 2>/dev/null
  for log in orca-out orca-speechd orca-a11y-bus orca-dbus; do
    [ -s "$X11_WORK/$log.log" ] && tail -n 20 "$X11_WORK/$log.log" | sed "s/^/  $log | /" >&2
  done
  [ -s "$ORCA_DEBUG_LOG" ] && tail -n 40 "$ORCA_DEBUG_LOG" | sed 's/^/  orca-debug | /' >&2
  return 0
}
