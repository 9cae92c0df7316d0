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
[ "$failures" -eq 0 ] || exit 1
echo "install-deps: says what it installs, apt-get not quiet, test packages only when asked"
