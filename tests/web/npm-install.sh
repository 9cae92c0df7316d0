#!/usr/bin/env bash
# SPDX-FileCopyrightText: The Ostavel developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the browser tests' node modules (puppeteer-core, axe-core,
# lighthouse) exactly as package-lock.json pins them, into DIR/node_modules,
# and only when they are not there yet in those versions.
#
#   npm-install.sh SOURCE-DIR DIR
#
# Exits 77 (skipped) when npm is missing.
set -euo pipefail
source="$1" dir="$2"
command -v npm > /dev/null || { echo "SKIP: npm missing (Debian package npm)"; exit 77; }
mkdir -p "$dir"
if [ -d "$dir/node_modules" ] && cmp -s "$source/package-lock.json" "$dir/package-lock.json" \
   && cmp -s "$source/package.json" "$dir/package.json"; then
  echo "node modules up to date in $dir"
  exit 0
fi
cp "$source/package.json" "$source/package-lock.json" "$dir/"
cd "$dir"
npm ci --no-audit --no-fund --ignore-scripts --loglevel=error
