#!/usr/bin/env bash
# SPDX-FileCopyrightText: The Ostavel developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The browser tests in WebKitGTK: a private X server with a window manager,
# in which browser.test.js starts WebKitWebDriver and its MiniBrowser.
#
#   webkit.sh NODE MODE PAGE UI
#
# Exits 77 (skipped) where WebKitWebDriver (Debian package
# webkit2gtk-driver) or the X server's tools are missing.
set -uo pipefail
node="$1"
shift
here="$(cd "$(dirname "$0")" && pwd)"
driver="${WEBKIT_WEBDRIVER:-/usr/bin/WebKitWebDriver}"
[ -x "$driver" ] || { echo "SKIP: $driver missing (Debian package webkit2gtk-driver)"; exit 77; }
source "$here/../x11/harness.sh"
x11_require "$node" Xvfb xdpyinfo xprop openbox

x11_start_server 1280x1024x24 || exit 1
x11_start_wm || exit 1
OSTAVEL_WEB_ENGINE=webkit WEBKIT_WEBDRIVER="$driver" "$node" "$here/browser.test.js" "$@"
