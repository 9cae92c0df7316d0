#!/usr/bin/env bash
# SPDX-FileCopyrightText: The Ostavel developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# ostavel-calc built for other systems must answer exactly as the native
# build does.
#
#   cross-check.sh cases GENERATOR NATIVE-CALC CORPUS-DIR SEED BATCH-COUNT SINGLE-COUNT CASES-DIR
#       writes the seeded case files and the native build's answers;
#   cross-check.sh aarch64|windows SOURCE-DIR WORK-DIR CASES-DIR
#       cross-builds ostavel-calc into WORK-DIR, runs it under qemu-user or
#       Wine on the same cases and compares (CR LF made LF for Windows);
#   cross-check.sh units-aarch64|units-windows SOURCE-DIR WORK-DIR
#       cross-builds GoogleTest (from the source Debian ships) and the unit
#       tests of calc/ and cli/ into WORK-DIR and runs them under qemu-user or
#       Wine.
#
# Exits 77 (skipped) when a cross tool is missing. Everything it makes stays
# in WORK-DIR and CASES-DIR.
set -euo pipefail

skip() { echo "SKIP: $*"; exit 77; }
fail() { echo "FAIL: $*" >&2; exit 1; }
now() { date +%s.%N; }
took() { awk -v a="$1" -v b="$(now)" 'BEGIN { printf "%.1f s", b - a }'; }

# The same locale everywhere: UTF-8 for the command line, '.' as the locale's
# separator.
export LC_ALL=C.UTF-8 LANG=C.UTF-8

# Windows ends every line with CR LF: check that, then make them LF.
crlf_to_lf() {
  local file
  for file in "$@"; do
    if LC_ALL=C grep -a -n -v $'\r$' "$file" > "$file.bare"; then
      head -3 "$file.bare" >&2
      fail "$file has lines that do not end with CR LF"
    fi
    rm -f "$file.bare"
    LC_ALL=C sed -i 's/\r$//' "$file"
  done
}

# Set to 1 for a program that ends its lines with CR LF.
crlf=0

# run_once IN OUT ERR COMMAND...: one run, its exit code in `code`. Every
# answer of the program says something on one of its streams; a run that
# leaves both empty never got to run (Wine, on a loaded machine, now and then
# fails to start a program), and is started again, up to three times.
run_once() {
  local in="$1" stdout="$2" stderr="$3" attempt; shift 3
  for attempt in 1 2 3; do
    code=0
    "$@" < "$in" > "$stdout" 2> "$stderr" || code=$?
    if [ -s "$stdout" ] || [ -s "$stderr" ]; then
      return
    fi
    echo "  no answer at all (exit $code) from: $*; started again" >&2
  done
}

# run_all OUT-DIR CASES-DIR COMMAND...: every run of the differential set.
# Each transcript records exit codes and both streams.
run_all() {
  local out="$1" cases="$2"; shift 2
  mkdir -p "$out"
  local start; start="$(now)"
  local code=0
  run_once "$cases/batch.tsv" "$out/batch-comma.out" "$out/batch-comma.err" "$@" --exact --separator=, --batch
  echo "exit $code" > "$out/batch-comma.exit"
  echo "  batch of $(wc -l < "$cases/batch.tsv") cases, --exact --separator=,: $(took "$start")"

  start="$(now)"; code=0
  run_once "$cases/batch-head.tsv" "$out/batch-point.out" "$out/batch-point.err" "$@" --separator . --batch
  echo "exit $code" > "$out/batch-point.exit"
  code=0
  run_once "$cases/batch-head-middot.tsv" "$out/batch-middot.out" "$out/batch-middot.err" "$@" --exact --separator=· --batch
  echo "exit $code" > "$out/batch-middot.exit"
  [ "$crlf" -eq 0 ] || crlf_to_lf "$out"/batch-*.out "$out"/batch-*.err
  echo "  two batches of $(wc -l < "$cases/batch-head.tsv") cases, --separator . and --exact --separator=·: $(took "$start")"

  start="$(now)"
  local n=0 count words word k
  : > "$out/single.txt"
  while IFS= read -r -d '' count; do
    words=()
    for ((k = 0; k < count; ++k)); do
      IFS= read -r -d '' word
      words+=("$word")
    done
    n=$((n + 1))
    run_once "$cases/stdin.tsv" "$out/run.out" "$out/run.err" "$@" "${words[@]}"
    [ "$crlf" -eq 0 ] || crlf_to_lf "$out/run.out" "$out/run.err"
    {
      printf '## run %d:' "$n"; printf ' [%s]' "${words[@]}"; printf '\nexit %d\n-- stdout\n' "$code"
      cat "$out/run.out"; printf -- '-- stderr\n'; cat "$out/run.err"
    } >> "$out/single.txt"
  done < "$cases/single.bin"
  rm -f "$out/run.out" "$out/run.err"
  echo "  $n single-case runs: $(took "$start")"
}

compare() {
  local expected="$1" actual="$2" file bad=0
  for file in batch-comma.out batch-comma.exit batch-point.out batch-point.exit \
              batch-middot.out batch-middot.exit batch-comma.err batch-point.err batch-middot.err; do
    if ! cmp -s "$expected/$file" "$actual/$file"; then
      echo "DIFFERENT: $file" >&2
      diff -a "$expected/$file" "$actual/$file" | head -20 >&2 || true
      bad=1
    fi
  done
  # single.txt holds the stdout/stderr of every run between its markers.
  if ! cmp -s "$expected/single.txt" "$actual/single.txt"; then
    echo "DIFFERENT: single-case runs" >&2
    diff -a "$expected/single.txt" "$actual/single.txt" | head -40 >&2 || true
    bad=1
  fi
  [ "$bad" -eq 0 ] || fail "the answers differ from the native build's"
  echo "  identical: $(wc -l < "$actual/batch-comma.out") + $(wc -l < "$actual/batch-point.out") + $(wc -l < "$actual/batch-middot.out") batch answers, $(grep -c '^## run ' "$actual/single.txt") single runs ($(grep -a -c '^## run .*\[--plan\]' "$actual/single.txt") with --plan)"
}

make_cases() {
  local generator="$1" native="$2" corpus="$3" seed="$4" batch="$5" single="$6" cases="$7"
  rm -rf "$cases"; mkdir -p "$cases"
  "$generator" "$seed" "$batch" "$single" "$corpus" "$cases/batch.tsv" "$cases/single.bin"
  head -n 20000 "$cases/batch.tsv" > "$cases/batch-head.tsv"
  LC_ALL=C sed 's/,/·/g' "$cases/batch-head.tsv" > "$cases/batch-head-middot.tsv"
  head -n 3 "$cases/batch.tsv" > "$cases/stdin.tsv"
  echo "native build, seed $seed:"
  run_all "$cases/native" "$cases" "$native"
  # The answers must be worth comparing: every batch answered in full
  # without a word on standard error, every run ended by the program itself
  # (a sanitizer's abort would not), every kind of answer there.
  local name input
  for name in comma:batch point:batch-head middot:batch-head-middot; do
    input="${name#*:}"; name="${name%%:*}"
    [ "$(cat "$cases/native/batch-$name.exit")" = "exit 0" ] || fail "batch-$name: $(cat "$cases/native/batch-$name.exit")"
    [ ! -s "$cases/native/batch-$name.err" ] || fail "batch-$name wrote to standard error: $(head -3 "$cases/native/batch-$name.err")"
    [ "$(wc -l < "$cases/native/batch-$name.out")" -eq "$(wc -l < "$cases/$input.tsv")" ] \
      || fail "batch-$name: not one answer for every line"
  done
  if grep -a '^exit ' "$cases/native/single.txt" | grep -v -x -E 'exit [0-3]' | head -3 | grep -q .; then
    fail "a single-case run ended with an unexpected exit code"
  fi
  # The plan's runs print their tables: the longest has a line a period.
  grep -a -q -x $'1667\t50000\t.*' "$cases/native/single.txt" || fail "no plan of 1667 rows among the single runs"
  local kind
  for kind in ok warning error; do
    grep -q "^$kind"$'\t' "$cases/native/batch-comma.out" || fail "no '$kind' answer among the cases"
  done
  echo "  answers: $(cut -f1 "$cases/native/batch-comma.out" | sort | uniq -c | tr -s ' \n' ' ')"
}

cross_build() {
  local toolchain="$1" source="$2" build="$3"
  local start; start="$(now)"
  # A compiler cache, if any, keeps its files in the build tree.
  export CCACHE_DIR="$build/ccache"
  cmake -S "$source" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_TOOLCHAIN_FILE="$source/cmake/toolchains/$toolchain.cmake" \
    -DOSTAVEL_GUI=OFF -DOSTAVEL_TESTS=OFF -DOSTAVEL_BENCH=OFF -DOSTAVEL_WERROR=ON > "$build.configure.log" 2>&1 \
    || { tail -30 "$build.configure.log" >&2; fail "configuring for $toolchain failed"; }
  cmake --build "$build" --target ostavel-calc -j 2 > "$build.build.log" 2>&1 \
    || { grep -a -m 20 -E 'error|Error' "$build.build.log" >&2; fail "building ostavel-calc for $toolchain failed (log: $build.build.log)"; }
  echo "  cross-built for $toolchain: $(took "$start")"
}

# wine_prefix WORK-DIR: a Wine of our own, without windows or installers,
# with one server for every run, removed when the script ends.
wine_prefix() {
  local work="$1"
  # A Wine of our own, without windows or installers, removed afterwards.
  export WINEPREFIX="$work/wineprefix" WINEARCH=win64 WINEDEBUG=-all
  export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
  # Temporary files of Wine and its programs stay in the work tree.
  export TMPDIR="$work/tmp"
  mkdir -p "$TMPDIR"
  unset DISPLAY WAYLAND_DISPLAY
  # Wine names its server's directory after the prefix's device and inode
  # and keeps it under /tmp whatever TMPDIR says.
  mkdir -p "$WINEPREFIX"
  server="$(printf 'server-%x-%x' "0x$(stat -c %D "$WINEPREFIX")" "$(stat -c %i "$WINEPREFIX")")"
  cleanup() {
    wineserver -k 2> /dev/null || true
    wineserver -w 2> /dev/null || true
    local dir
    for dir in /tmp/wine-*/"$server" "$TMPDIR"/wine-*/"$server"; do
      [ -d "$dir" ] || continue
      rm -rf "$dir"
      rmdir "$(dirname "$dir")" 2> /dev/null || true
    done
    rm -rf "$WINEPREFIX" "$TMPDIR"
  }
  trap cleanup EXIT
  local start; start="$(now)"
  # The first start in a fresh prefix sets it up, which takes a while on a
  # busy machine; the bound is generous.
  timeout 900 wine wineboot --init > "$work/wineboot.log" 2>&1 || { cat "$work/wineboot.log" >&2; fail "Wine did not start"; }
  timeout 300 wineserver -w || fail "Wine did not settle"
  # One server for every run, so that each run is a plain start.
  wineserver -p
  echo "  Wine prefix ready: $(took "$start")"
}

# gtest_prefix TOOLCHAIN SOURCE-DIR WORK-DIR: GoogleTest built for the
# toolchain from Debian's source, installed under WORK-DIR; prints its
# CMake package directory.
gtest_prefix() {
  local toolchain="$1" source="$2" work="$3" start; start="$(now)"
  local gtest_source=/usr/src/googletest c_compiler
  # GoogleTest's project names C as well; the toolchain files name only C++.
  case "$toolchain" in
  x86_64-w64-mingw32) c_compiler=x86_64-w64-mingw32-gcc-posix ;;
  *) c_compiler="$toolchain-gcc" ;;
  esac
  cmake -S "$gtest_source" -B "$work/gtest-build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_C_COMPILER="$c_compiler" \
    -DCMAKE_TOOLCHAIN_FILE="$source/cmake/toolchains/$toolchain.cmake" -DBUILD_GMOCK=OFF \
    -DCMAKE_INSTALL_PREFIX="$work/gtest" > "$work/gtest.log" 2>&1 \
    && cmake --build "$work/gtest-build" --target install -j 2 >> "$work/gtest.log" 2>&1 \
    || { tail -30 "$work/gtest.log" >&2; fail "building GoogleTest for $toolchain failed"; }
  echo "  GoogleTest for $toolchain: $(took "$start")" >&2
  dirname "$(find "$work/gtest" -name GTestConfig.cmake | head -1)"
}

# units_build TOOLCHAIN SOURCE-DIR WORK-DIR TARGET...: the unit tests of
# calc/ and cli/ cross-built; the oracles (MPFR, the x87) stay out. The
# tests are listed when ctest runs, not by running them while building;
# Windows programs carry their C++ library in them.
units_build() {
  local toolchain="$1" source="$2" work="$3"; shift 3
  local link=""
  [ "$toolchain" != x86_64-w64-mingw32 ] || link="-static"
  local gtest; gtest="$(gtest_prefix "$toolchain" "$source" "$work")"
  local start; start="$(now)"
  export CCACHE_DIR="$work/ccache"
  cmake -S "$source" -B "$work/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_TOOLCHAIN_FILE="$source/cmake/toolchains/$toolchain.cmake" -DGTest_DIR="$gtest" \
    -DCMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE=PRE_TEST -DCMAKE_EXE_LINKER_FLAGS="$link" \
    -DOSTAVEL_GUI=OFF -DOSTAVEL_BENCH=OFF -DOSTAVEL_ORACLE_TESTS=OFF -DOSTAVEL_WERROR=ON \
    > "$work/configure.log" 2>&1 \
    || { tail -30 "$work/configure.log" >&2; fail "configuring the unit tests for $toolchain failed"; }
  cmake --build "$work/build" --target "$@" -j 2 > "$work/build.log" 2>&1 \
    || { grep -a -m 20 -E 'error|Error' "$work/build.log" >&2; fail "building the unit tests for $toolchain failed (log: $work/build.log)"; }
  echo "  unit tests cross-built for $toolchain: $(took "$start")"
}

# run_units COMMAND...: one test program; fails unless every test passed.
run_units() {
  local start; start="$(now)" log="$work/$(basename "${!#}").log"
  "$@" --gtest_brief=1 > "$log" 2>&1 || { cat "$log" >&2; fail "$(basename "${!#}") failed"; }
  echo "  $(basename "${!#}"): $(grep -a -E '^\[  PASSED  \]' "$log" | tail -1) in $(took "$start")"
}

mode="${1:-}"
case "$mode" in
cases)
  shift
  [ $# -eq 7 ] || fail "cases: wrong arguments"
  make_cases "$@"
  ;;
aarch64)
  source="$2" work="$3" cases="$4"
  command -v aarch64-linux-gnu-g++ > /dev/null || skip "aarch64-linux-gnu-g++ missing (g++-aarch64-linux-gnu)"
  command -v qemu-aarch64-static > /dev/null || skip "qemu-aarch64-static missing (qemu-user-static)"
  [ -d /usr/aarch64-linux-gnu/lib ] || skip "/usr/aarch64-linux-gnu missing"
  [ -f "$cases/native/single.txt" ] || fail "no native answers in $cases"
  total="$(now)"
  rm -rf "$work"; mkdir -p "$work"; work="$(cd "$work" && pwd)"
  cross_build aarch64-linux-gnu "$source" "$work/build"
  exe="$work/build/cli/ostavel-calc"
  echo "aarch64 build under qemu-user:"
  run_all "$work/answers" "$cases" qemu-aarch64-static -L /usr/aarch64-linux-gnu "$exe"
  compare "$cases/native" "$work/answers"
  # For information: the longest computation, 100 times in one run.
  for k in $(seq 100); do printf '1000\t50000\t5\tmonatlich\n'; done > "$work/worst.tsv"
  start="$(now)"
  qemu-aarch64-static -L /usr/aarch64-linux-gnu "$exe" --separator=, --batch < "$work/worst.tsv" > /dev/null
  echo "  100 worst cases (50000 days, monatlich) under qemu: $(took "$start")"
  echo "total: $(took "$total")"
  ;;
windows)
  source="$2" work="$3" cases="$4"
  command -v x86_64-w64-mingw32-g++-posix > /dev/null || skip "x86_64-w64-mingw32-g++-posix missing (g++-mingw-w64-x86-64-posix)"
  command -v wine > /dev/null || skip "wine missing (wine, wine64)"
  command -v wineserver > /dev/null || skip "wineserver missing (wine)"
  [ -x /usr/lib/wine/wine64 ] || command -v wine64 > /dev/null || skip "64-bit Wine missing (wine64)"
  [ -f "$cases/native/single.txt" ] || fail "no native answers in $cases"
  total="$(now)"
  rm -rf "$work"; mkdir -p "$work"; work="$(cd "$work" && pwd)"
  cross_build x86_64-w64-mingw32 "$source" "$work/build"
  exe="$work/build/cli/ostavel-calc.exe"

  wine_prefix "$work"
  echo "Windows build under Wine:"
  crlf=1
  run_all "$work/answers" "$cases" timeout 300 wine "$exe"
  compare "$cases/native" "$work/answers"
  echo "total: $(took "$total")"
  ;;
units-aarch64)
  source="$2" work="$3"
  command -v aarch64-linux-gnu-g++ > /dev/null || skip "aarch64-linux-gnu-g++ missing (g++-aarch64-linux-gnu)"
  command -v qemu-aarch64-static > /dev/null || skip "qemu-aarch64-static missing (qemu-user-static)"
  [ -d /usr/aarch64-linux-gnu/lib ] || skip "/usr/aarch64-linux-gnu missing"
  [ -f /usr/src/googletest/CMakeLists.txt ] || skip "/usr/src/googletest missing (googletest)"
  total="$(now)"
  rm -rf "$work"; mkdir -p "$work"; work="$(cd "$work" && pwd)"
  units_build aarch64-linux-gnu "$source" "$work" calc_tests cli_tests
  echo "unit tests under qemu-user:"
  for program in tests/calc/calc_tests tests/cli/cli_tests; do
    run_units qemu-aarch64-static -L /usr/aarch64-linux-gnu "$work/build/$program"
  done
  echo "total: $(took "$total")"
  ;;
units-windows)
  source="$2" work="$3"
  command -v x86_64-w64-mingw32-g++-posix > /dev/null || skip "x86_64-w64-mingw32-g++-posix missing (g++-mingw-w64-x86-64-posix)"
  command -v wine > /dev/null || skip "wine missing (wine, wine64)"
  command -v wineserver > /dev/null || skip "wineserver missing (wine)"
  [ -x /usr/lib/wine/wine64 ] || command -v wine64 > /dev/null || skip "64-bit Wine missing (wine64)"
  [ -f /usr/src/googletest/CMakeLists.txt ] || skip "/usr/src/googletest missing (googletest)"
  total="$(now)"
  rm -rf "$work"; mkdir -p "$work"; work="$(cd "$work" && pwd)"
  units_build x86_64-w64-mingw32 "$source" "$work" calc_tests cli_tests
  wine_prefix "$work"
  echo "unit tests under Wine:"
  for program in tests/calc/calc_tests.exe tests/cli/cli_tests.exe; do
    run_units timeout 900 wine "$work/build/$program"
  done
  echo "total: $(took "$total")"
  ;;
*)
  fail "usage: cross-check.sh cases|aarch64|windows|units-aarch64|units-windows ..."
  ;;
esac
