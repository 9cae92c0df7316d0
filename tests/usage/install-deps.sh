#!/usr/bin/env bash
# SPDX-FileCopyrightText: The Ostavel developers
# SPDX-License-Identifier: GPL-3.0-or-later
# tools/install-deps on a machine where nothing is installed (dpkg-query,
# apt-get and sudo are stubs): it names what it installs, lets apt-get show
# its list, sizes and progress (no -q), and takes what only the package's
# tests need (<!nocheck>) only with --package or --test.
#
#   tests/usage/install-deps.sh SOURCE-DIR
set -euo pipefail
tool="$1/tools/install-deps"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir "$work/stubs"
printf '#!/bin/sh\nexit 1\n' >"$work/stubs/dpkg-query"
printf '#!/bin/sh\necho "$*" >>"%s/apt-get"\n' "$work" >"$work/stubs/apt-get"
printf '#!/bin/sh\nexec "$@"\n' >"$work/stubs/sudo"
chmod +x "$work/stubs"/*

failures=0
fail() { echo "$*"; failures=$((failures + 1)); }
for option in "" --package; do
  : >"$work/apt-get"
  PATH="$work/stubs:$PATH" "$tool" $option >"$work/out" 2>&1 || fail "install-deps $option failed"
  install="$(grep '^install' "$work/apt-get" || true)"
  grep -qx 'update' "$work/apt-get" || fail "install-deps $option: no plain 'apt-get update'"
  case " $install " in
    *" -q"*) fail "install-deps $option: apt-get runs quietly: $install" ;;
  esac
  grep -q '^install-deps: [0-9]* Debian package(s) missing: .*qt6-base-dev' "$work/out" ||
    fail "install-deps $option does not say what it installs: $(cat "$work/out")"
  for package in qt6-base-dev qt6-qpa-plugins qt6-translations-l10n; do
    [[ " $install " == *" $package "* ]] || fail "install-deps $option does not install $package"
  done
  if [ -z "$option" ]; then
    [[ " $install " != *" libgtest-dev "* ]] || fail "install-deps installs libgtest-dev for ./run"
  else
    [[ " $install " == *" libgtest-dev "* ]] || fail "install-deps --package leaves out libgtest-dev"
  fi
done
# --package: what building and checking the packages needs, and none of what
# only ./test's own tests need; with nocheck, not the package's test
# libraries either.
package_only() {  # what install-deps OPTION installs, one a line
  : >"$work/apt-get"
  PATH="$work/stubs:$PATH" env "${@:2}" "$tool" $1 >/dev/null 2>&1 || fail "install-deps $1 failed"
  grep '^install' "$work/apt-get" | tr ' ' '\n' | grep -v '^-' | sed 1d | sort
}
package_only --package >"$work/package"
for package in debhelper lintian appstream desktop-file-utils man-db emscripten nodejs libgtest-dev libmpfr-dev; do
  grep -qx "$package" "$work/package" || fail "install-deps --package leaves out $package"
done
for package in wine wine64 qemu-user-static chromium clang xvfb g++-mingw-w64-x86-64-posix libbenchmark-dev nginx npm; do
  ! grep -qx "$package" "$work/package" || fail "install-deps --package installs $package, which only ./test needs"
done
package_only --package DEB_BUILD_OPTIONS="parallel=2 nocheck" >"$work/nocheck"
for package in libgtest-dev libmpfr-dev libgmp-dev; do
  ! grep -qx "$package" "$work/nocheck" || fail "install-deps --package installs $package under nocheck"
done
grep -qx debhelper "$work/nocheck" || fail "install-deps --package leaves out debhelper under nocheck"

[ "$failures" -eq 0 ] || exit 1
echo "install-deps: says what it installs, apt-get not quiet, test packages only when asked, --package only what packaging needs"
