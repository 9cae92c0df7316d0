#!/usr/bin/env bash
# SPDX-FileCopyrightText: The Ostavel developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The README's install step for hosting the page: `cmake --install BUILD
# --component page --prefix PREFIX` fills PREFIX/share/ostavel-web/ with the
# app's seven files, as the build wrote them, and installs nothing else (none
# of CMake's own files, no ostavel-calc.js).
#
#   tests/usage/web-install.sh WEB-BUILD-DIR
set -euo pipefail
build="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

cmake --install "$build" --component page --prefix "$work/prefix" >"$work/install.log" 2>&1 ||
  { cat "$work/install.log"; echo "the install failed"; exit 1; }
(cd "$work/prefix" && find . -type f | sort) >"$work/installed"
printf './share/ostavel-web/%s\n' index.html ostavel-192.png ostavel-512.png ostavel-maskable.png \
  ostavel.svg ostavel.webmanifest sw.js >"$work/expected"
failures=0
if ! diff -u "$work/expected" "$work/installed"; then
  echo "the install gives other files than the app's seven (- expected, + installed)"
  failures=1
fi
for file in index.html sw.js ostavel.webmanifest ostavel.svg ostavel-192.png ostavel-512.png \
  ostavel-maskable.png; do
  if [ -f "$work/prefix/share/ostavel-web/$file" ] &&
     ! cmp -s "$build/web/$file" "$work/prefix/share/ostavel-web/$file"; then
    echo "$file installed is not the one the build wrote"
    failures=1
  fi
done
[ "$failures" -eq 0 ] || exit 1
echo "web-install: the app's seven files into share/ostavel-web, nothing else"
