#!/usr/bin/env bash
# SPDX-FileCopyrightText: The Ostavel developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The README's install and uninstall commands (the block after "<!-- checked
# install -->"), run on a build into a prefix of a temporary folder that
# holds what a prefix holds on Debian (bin, share/man): the installed programs
# carry no symbol table, and the uninstall leaves the prefix as it found it.
# Then the uninstall by a user who may not remove the files (nobody where
# this runs as root, else a prefix without write permission): it must name
# every file it could not remove and fail.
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
  commands[k]="${commands[k]//\~\/.local/$prefix}"
done
case "${commands[0]}" in
  *"--prefix $prefix "*) ;;
  *) echo "README.md: the install command installs into no prefix this test can redirect: ${commands[0]}"; exit 1 ;;
esac

# What Debian's /usr/local holds (~/.local has no less once used), and a
# folder another program shares.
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
# Installed by one user, uninstalled by another that may not write there.
if [ "$(id -u)" -eq 0 ]; then
  as_other=(setpriv --reuid=65534 --regid=65534 --clear-groups --)
else
  as_other=()
fi
shared="$work/shared"
mkdir "$shared"
chmod 755 "$work" "$shared"
# nobody must reach it; a private TMPDIR above may not let it.
if ! "${as_other[@]}" test -x "$shared"; then
  shared="$(mktemp -d /tmp/ostavel-uninstall.XXXXXX)"
  chmod 755 "$shared"
fi
trap 'chmod -R u+w "$work" "$shared" 2>/dev/null; rm -rf "$work" "$shared"' EXIT
(cd "$source_dir" && cmake --install "$build_dir" --prefix "$shared/prefix") >"$work/install2.log" 2>&1 ||
  { cat "$work/install2.log"; echo "second install failed"; exit 1; }
cp "$build_dir/install_manifest.txt" "$shared/manifest.txt"
cp "$source_dir/packaging/Uninstall.cmake" "$shared/Uninstall.cmake"
chmod -R a+rX "$shared"
uninstall=(cmake -D "MANIFEST=$shared/manifest.txt" -P "$shared/Uninstall.cmake")
if [ "$(id -u)" -ne 0 ]; then
  find "$shared/prefix" -type d -exec chmod a-w {} +
fi
rc=0
(cd / && "${as_other[@]}" "${uninstall[@]}") >"$work/denied.log" 2>&1 || rc=$?
if [ "$rc" -eq 0 ]; then
  echo "an uninstall that may not remove the files exited 0:"; cat "$work/denied.log"
  failures=$((failures + 1))
fi
while IFS= read -r file; do
  [ -e "$file" ] || { echo "$file is gone, though its folder was not writable"; failures=$((failures + 1)); }
  if ! grep -qF "Could not remove $file" "$work/denied.log"; then
    echo "the uninstall does not report $file, which it could not remove"; failures=$((failures + 1))
  fi
done <"$shared/manifest.txt"
if [ "$failures" -ne 0 ]; then
  echo "-- its output:"; cat "$work/denied.log"
fi

[ "$failures" -eq 0 ] || exit 1
echo "install-uninstall: stripped programs; the prefix is as before; an uninstall without the rights names each file and fails"
