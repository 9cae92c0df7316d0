#!/usr/bin/env bash
# SPDX-FileCopyrightText: The Ostavel developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The README's install and uninstall commands (the block after "<!-- checked
# install -->"), run on a build into a prefix of a temporary folder that
# holds what /usr/local holds on Debian: the installed programs carry no
# symbol table, and the uninstall leaves the prefix as it found it.
#
#   tests/usage/install-uninstall.sh SOURCE-DIR BUILD-DIR
set -euo pipefail
source_dir="$1"
build_dir="$(cd "$2" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
prefix="$work/usr/local"

# The block's two commands, with this build and this prefix.
mapfile -t commands < <(awk '
  /^<!-- checked install -->$/ { marked = 1; next }
  marked && /^```/ { if (inside) exit; inside = 1; next }
  inside { print }' "$source_dir/README.md")
if [ "${#commands[@]}" -ne 2 ]; then
  echo "README.md: expected two commands after <!-- checked install -->, found ${#commands[@]}"
  exit 1
fi
for k in 0 1; do
  commands[k]="${commands[k]//build\/release/$build_dir}"
  commands[k]="${commands[k]//\/usr\/local/$prefix}"
done

# What Debian's /usr/local holds, and a folder another program shares.
mkdir -p "$prefix/bin" "$prefix/share/man" "$prefix/share/applications"
touch "$prefix/share/applications/other.desktop"
(cd "$prefix" && find . | sort) >"$work/before"

failures=0
(cd "$source_dir" && bash -c "${commands[0]}") >"$work/install.log" 2>&1 ||
  { cat "$work/install.log"; echo "install failed: ${commands[0]}"; exit 1; }
for program in "$prefix"/bin/*; do
  if readelf -S "$program" | grep -q '\.symtab'; then
    echo "$program is not stripped"; failures=$((failures + 1))
  fi
done
[ -x "$prefix/bin/ostavel-calc" ] || { echo "no bin/ostavel-calc installed"; failures=$((failures + 1)); }

(cd "$source_dir" && bash -c "${commands[1]}") >"$work/uninstall.log" 2>&1 ||
  { cat "$work/uninstall.log"; echo "uninstall failed: ${commands[1]}"; exit 1; }
(cd "$prefix" && find . | sort) >"$work/after"
if ! diff -u "$work/before" "$work/after"; then
  echo "the uninstall left the prefix changed (- before, + after)"; failures=$((failures + 1))
fi
[ "$failures" -eq 0 ] || exit 1
echo "install-uninstall: stripped programs; the prefix is as before"
