#!/usr/bin/env bash
# SPDX-FileCopyrightText: The Ostavel developers
# SPDX-License-Identifier: GPL-3.0-or-later
# ostavel-calc built by emscripten and run by node answers the cross-check's
# cases byte for byte as the native build does: the seeded batch of cases
# (--exact, ','), its head with '.' and with a two-byte separator, and single
# runs whose exit codes and both streams are compared.
#
#   node-cross.sh SOURCE-DIR WORK-DIR NODE WASM-CALC-JS CASES SINGLE-RUNS
#
# The native ostavel-calc and the case generator are built in WORK-DIR/native
# with the system's compiler. Exits 77 (skipped) where a tool is missing.
set -euo pipefail
source="$1" work="$2" node="$3" calc="$4" count="$5" singles="$6"

skip() { echo "SKIP: $*"; exit 77; }
fail() { echo "FAIL: $*" >&2; exit 1; }
now() { date +%s.%N; }
took() { awk -v a="$1" -v b="$(now)" 'BEGIN { printf "%.1f s", b - a }'; }
export LC_ALL=C.UTF-8 LANG=C.UTF-8

[ -x "$node" ] || command -v "$node" > /dev/null || skip "node missing (Debian package nodejs)"
command -v c++ > /dev/null || skip "no native C++ compiler"
command -v cmake > /dev/null || skip "cmake missing"
[ -f "$calc" ] || fail "$calc missing"

mkdir -p "$work"
native="$work/native"
start="$(now)"
# The native build must not take the web build's compiler from the environment.
env -u CC -u CXX -u CXXFLAGS -u LDFLAGS \
  cmake -S "$source" -B "$native" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DOSTAVEL_GUI=OFF -DOSTAVEL_BENCH=OFF -DOSTAVEL_WERROR=ON > "$work/native.configure.log" 2>&1 \
  || { tail -30 "$work/native.configure.log" >&2; fail "configuring the native build failed"; }
env -u CC -u CXX cmake --build "$native" --target ostavel-calc ostavel-make-cases -j 2 > "$work/native.build.log" 2>&1 \
  || { tail -30 "$work/native.build.log" >&2; fail "building the native ostavel-calc failed"; }
echo "native ostavel-calc and case generator built: $(took "$start")"

cases="$work/cases"
rm -rf "$cases"; mkdir -p "$cases"
"$native/tests/cross/ostavel-make-cases" 20261215 "$count" "$singles" "$source/fuzz/corpus" \
  "$cases/batch.tsv" "$cases/single.bin"
head -n 20000 "$cases/batch.tsv" > "$cases/batch-head.tsv"
LC_ALL=C sed 's/,/·/g' "$cases/batch-head.tsv" > "$cases/batch-head-middot.tsv"
echo "$(wc -l < "$cases/batch.tsv") batch cases, $singles single runs"

wasm() { "$node" --no-experimental-fetch --stack-size=4000 "$calc" "$@"; }

# run NAME INPUT COMMAND...: both streams and the exit code into $out/NAME.*
run() {
  local name="$1" input="$2"; shift 2
  local code=0
  "$@" < "$input" > "$out/$name.out" 2> "$out/$name.err" || code=$?
  echo "exit $code" > "$out/$name.exit"
}

answers() {
  out="$1"; shift
  mkdir -p "$out"
  run batch-comma "$cases/batch.tsv" "$@" --exact --separator=, --batch
  run batch-point "$cases/batch-head.tsv" "$@" --separator . --batch
  run batch-middot "$cases/batch-head-middot.tsv" "$@" --exact --separator=· --batch
  : > "$out/single.txt"
  local n=0 words word k c
  head -n 3 "$cases/batch.tsv" > "$cases/stdin.tsv"
  while IFS= read -r -d '' c; do
    words=()
    for ((k = 0; k < c; ++k)); do
      IFS= read -r -d '' word
      words+=("$word")
    done
    n=$((n + 1))
    run one "$cases/stdin.tsv" "$@" "${words[@]}"
    { printf '## run %d:' "$n"; printf ' [%s]' "${words[@]}"; printf '\n'
      cat "$out/one.exit"; echo "-- stdout"; cat "$out/one.out"; echo "-- stderr"; cat "$out/one.err"; } >> "$out/single.txt"
  done < "$cases/single.bin"
}

start="$(now)"
answers "$work/native-answers" "$native/cli/ostavel-calc"
echo "native answers: $(took "$start")"
start="$(now)"
answers "$work/wasm-answers" wasm
echo "WebAssembly under node ($("$node" --version)): $(took "$start")"

bad=0
for file in batch-comma.out batch-comma.err batch-comma.exit batch-point.out batch-point.err batch-point.exit \
            batch-middot.out batch-middot.err batch-middot.exit single.txt; do
  if ! cmp -s "$work/native-answers/$file" "$work/wasm-answers/$file"; then
    echo "DIFFERENT: $file" >&2
    diff -a "$work/native-answers/$file" "$work/wasm-answers/$file" | head -20 >&2 || true
    bad=1
  fi
done
[ "$bad" -eq 0 ] || fail "the WebAssembly build answers differently"
[ "$(cat "$work/native-answers/batch-comma.exit")" = "exit 0" ] || fail "the native batch did not end well"
[ "$(wc -l < "$work/native-answers/batch-comma.out")" -eq "$count" ] || fail "not one answer for every case"
for kind in ok warning error; do
  grep -q "^$kind"$'\t' "$work/native-answers/batch-comma.out" || fail "no '$kind' answer among the cases"
done
echo "identical: $(wc -l < "$work/wasm-answers/batch-comma.out") + $(wc -l < "$work/wasm-answers/batch-point.out") + $(wc -l < "$work/wasm-answers/batch-middot.out") batch answers, $(grep -c '^## run ' "$work/wasm-answers/single.txt") single runs"

# For information: the longest computation (50000 days, monatlich), per case,
# each way; for node less the time of a run with one case (its start).
for k in $(seq 1000); do printf '1000\t50000\t5\tmonatlich\n'; done > "$work/worst.tsv"
head -n 1 "$work/worst.tsv" > "$work/worst-1.tsv"
head -n 101 "$work/worst.tsv" > "$work/worst-101.tsv"
start="$(now)"; "$native/cli/ostavel-calc" --separator=, --batch < "$work/worst.tsv" > /dev/null
native_s="$(awk -v a="$start" -v b="$(now)" 'BEGIN { print b - a }')"
start="$(now)"; wasm --separator=, --batch < "$work/worst-1.tsv" > /dev/null
one_s="$(awk -v a="$start" -v b="$(now)" 'BEGIN { print b - a }')"
start="$(now)"; wasm --separator=, --batch < "$work/worst-101.tsv" > /dev/null
many_s="$(awk -v a="$start" -v b="$(now)" 'BEGIN { print b - a }')"
awk -v n="$native_s" -v o="$one_s" -v m="$many_s" 'BEGIN {
  printf "worst case (1000 euros, 50000 days, 5 %%, monatlich): native %.3f ms, WebAssembly under node %.3f ms a case\n", n, (m - o) * 10 }'
