#!/usr/bin/env bash
# SPDX-FileCopyrightText: The Ostavel developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The page as Orca reads it: chromium with its accessibility on, in a private
# X server beside a private Orca (tests/orca/harness.sh); the node script
# page-driver.js uses the page and waits for the lines Orca speaks.
#
#   page-driver.sh NODE PAGE
#
# NODE_PATH must reach puppeteer-core. Exits 77 (skipped) where Orca, its
# speech, chromium or the node modules are missing.
set -uo pipefail
node="$1" page="$2"
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../x11/harness.sh"
source "$here/harness.sh"

x11_require "$node" xdpyinfo xprop openbox
orca_require
chromium="${CHROMIUM:-/usr/bin/chromium}"
[ -x "$chromium" ] || { echo "SKIP: $chromium missing (Debian package chromium)"; exit 77; }
"$node" -e 'require("puppeteer-core")' 2>/dev/null ||
  { echo "SKIP: the node module puppeteer-core is missing (npm ci in tests/web)"; exit 77; }

x11_start_server 1024x768x24 || exit 1
x11_start_wm || exit 1
orca_start || exit 1

CHROMIUM="$chromium" X11_WORK="$X11_WORK" "$node" "$here/page-driver.js" "$page"
status=$?
[ $status -eq 0 ] || orca_dump
exit $status
