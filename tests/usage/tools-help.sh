#!/usr/bin/env bash
# SPDX-FileCopyrightText: The Ostavel developers
# SPDX-License-Identifier: GPL-3.0-or-later
# A script of the tree asked for -h and for --help exits 0, prints its usage
# on standard output, and does nothing else: it runs none of the commands that
# install, build or delete (each is a stub here that notes the call), and
# changes no file of the tree. A Python script without the executable bit
# (one that the build runs) is run by python3.
#
#   tests/usage/tools-help.sh SCRIPT
set -euo pipefail
script="$1"
root="$(cd "$(dirname "$0")/../.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir "$work/stubs"
for command in apt apt-get sudo dpkg-buildpackage debuild lintian cmake ctest ninja make \
  clang clang++ g++ rm mv cp mkdir tar git; do
  printf '#!/bin/sh\necho "%s $*" >>"%s/called"\nexit 1\n' "$command" "$work" >"$work/stubs/$command"
  chmod +x "$work/stubs/$command"
done

run=("$script")
if [ ! -x "$script" ] && [[ "$script" == *.py ]]; then
  run=(python3 "$script")
fi

failures=0
for option in -h --help; do
  touch "$work/stamp"
  rc=0
  PATH="$work/stubs:$PATH" "${run[@]}" "$option" >"$work/out" 2>"$work/err" </dev/null || rc=$?
  name="$(basename "$script") $option"
  if [ "$rc" -ne 0 ]; then
    echo "$name: exit code $rc, not 0"; failures=$((failures + 1))
  fi
  if ! grep -qi '^usage: ' "$work/out"; then
    echo "$name: no line 'Usage: ...' on standard output"; failures=$((failures + 1))
  fi
  if [ -s "$work/called" ]; then
    echo "$name: ran"; sed 's/^/  /' "$work/called"; failures=$((failures + 1))
    : >"$work/called"
  fi
  changed="$(find "$root" \( -path "$root/build" -o -path "$root/.git" \) -prune -o \
    -newer "$work/stamp" -print)"
  if [ -n "$changed" ]; then
    echo "$name: changed"; printf '  %s\n' "$changed"; failures=$((failures + 1))
  fi
  if [ "$failures" -ne 0 ]; then
    echo "-- standard output:"; cat "$work/out"; echo "-- standard error:"; cat "$work/err"
    exit 1
  fi
done
echo "$(basename "$script"): -h and --help print the usage and do nothing else"
