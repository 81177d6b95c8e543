#!/bin/sh
# Times one scenario in WebAssembly (Node) and natively with the same loop:
#   sh bench/wasm_bench.sh <scenario: engine, locks, store, unavailability, contracts, quotation, save, line_copy, quotation_contract_lines, board, lines, list_cache, allocations...> [wasm build dir] [native build dir]
# or every scenario, printed as one table of figures with the WebAssembly / native ratio, and
# the same for the module compiled whole by the optimising compiler before it runs (the
# "compiled" columns: what the code costs once the engine's compilers are out of the way):
#   sh bench/wasm_bench.sh all [wasm build dir] [native build dir]
# It builds bench/<scenario>_wasm_main.cpp against a Release vorlane_core of each build dir
# (defaults: build-wasm, and the benchmarks' native tree build-bench, configured and its core
# built by bench/native_tree.sh: the test command's tree compiles the core at -O1).
# VORLANE_WASM_BENCH_FLAGS adds flags to the WebAssembly mains'
# compile and link (those of a library built with other code-generation flags, for an A/B).
# The same module also runs in headless Chromium (bench/wasm_chromium.mjs: the browser the page
# runs in, with its own V8 and its dynamic tiering), the "chromium" columns; VORLANE_WASM_BENCH_CHROMIUM=0
# leaves them out.
set -eu
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}  # Emscripten finds acorn there
root=$(cd "$(dirname "$0")/.." && pwd)
scenario=${1:?usage: sh bench/wasm_bench.sh <scenario|all> [wasm build dir] [native build dir]}
wasm=${2:-$root/build-wasm}
if [ -n "${3:-}" ]; then
  native=$3
else
  native=$(sh "$root/bench/native_tree.sh" vorlane_core)
fi
# The native column is the yardstick of every ratio: a core compiled below the build type's
# level (the test command's tree) would flatter the WebAssembly one.
lowered=$(sed -n 's/^VORLANE_CORE_OPTIMIZE:STRING=//p' "$native/CMakeCache.txt" 2>/dev/null || true)
[ -z "$lowered" ] || echo "warning: the native core of $native is compiled with $lowered, not its build type's level" >&2
out=$(mktemp -d)
chromium=${VORLANE_WASM_BENCH_CHROMIUM:-1}
[ -x /usr/bin/chromium ] && [ -d "$root/web/node_modules/playwright-core" ] || chromium=0
trap 'rm -rf "$out"' EXIT
# A core configured with VORLANE_WASM_LTO holds bitcode: its mains are compiled and linked with
# -flto, as the module is.
ltoFlags() {
  if grep -q '^VORLANE_WASM_LTO:BOOL=ON' "$1/CMakeCache.txt" 2>/dev/null; then echo -flto; fi
}
# Linked as core/wasm/CMakeLists.txt links the module: binaryen folds a function with one
# caller into it only up to that size (the reason is given there).
inlineLimit=-sBINARYEN_EXTRA_PASSES=-ocimfs=100
includes() {
  echo "-I$root/core/include -I$1/third_party/include -I$1/core/generated -I$1/core/generated/params/include"
}

# The mains compile with NDEBUG, as the core and the page's binding do (Release): a main
# compiled with assertions carries its own copies of the header functions it uses (nlohmann's
# assert_invariant above all), and the WebAssembly linker keeps the first copy it meets, the
# main's, for the whole module, so the core ran nlohmann's assertions in WebAssembly only
# (one edit among 12,000 records 136-250 us against 82-87 with NDEBUG, natively 47-54 both
# ways: 12 % of that edit's profile was assert_invariant).
release=-DNDEBUG

# Builds and runs one scenario in both runtimes: their outputs in $out/<scenario>.wasm-out and .native-out.
run() {
  main=$root/bench/$1_wasm_main.cpp
  [ -f "$main" ] || { echo "no scenario $main" >&2; exit 2; }
  em++ -std=c++20 -O3 $release -fwasm-exceptions $(ltoFlags "$wasm") $inlineLimit ${VORLANE_WASM_BENCH_FLAGS:-} $(includes "$wasm") \
    "$main" "$wasm/core/libvorlane_core.a" -o "$out/$1.js" \
    -sALLOW_MEMORY_GROWTH=1 -sTOTAL_STACK=1048576 -sENVIRONMENT=node,web
  node --no-experimental-fetch "$out/$1.js" > "$out/$1.wasm-out"
  # The same module with every function compiled by V8's optimising compiler before it runs:
  # Node, like Chromium, compiles a function on its first call with its baseline compiler and
  # optimises it only once it has run enough, so a figure of code run once or a few times
  # (a first edit, three runs of a 1 ms computation) times the compilers more than the code.
  node --no-experimental-fetch --no-wasm-lazy-compilation --no-liftoff "$out/$1.js" > "$out/$1.compiled-out"
  # The glue for the web as well changes no byte of the module: the browser runs the same code.
  if [ "$chromium" = 1 ]; then
    node "$root/bench/wasm_chromium.mjs" "$out" "$1" > "$out/$1.chromium-out" || echo "$1: the Chromium run failed" >&2
  fi
  g++ -std=c++20 -O2 $release $(includes "$native") \
    "$main" "$native/core/libvorlane_core.a" -licuuc -o "$out/$1-native"
  "$out/$1-native" > "$out/$1.native-out"
}

if [ "$scenario" != all ]; then
  run "$scenario"
  echo "WebAssembly:"
  cat "$out/$scenario.wasm-out"
  echo "WebAssembly, compiled before it runs:"
  cat "$out/$scenario.compiled-out"
  if [ "$chromium" = 1 ]; then
    echo "WebAssembly in Chromium:"
    cat "$out/$scenario.chromium-out"
  fi
  echo "native:"
  cat "$out/$scenario.native-out"
  exit 0
fi

# Every figure of every scenario: the outputs of the two runtimes are read line by line
# side by side (the same loop prints the same lines); a line "<what>: <figures>" gives one
# row per figure ("<number> ms", "<number> us" or a count, "<number> blocks") of its comma-, semicolon- or
# slash-separated parts.
for main in "$root"/bench/*_wasm_main.cpp; do
  name=$(basename "$main" _wasm_main.cpp)
  echo "running $name" >&2
  run "$name"
done
printf '%-14s %-92s %12s %12s %12s %7s %8s %12s %8s\n' scenario figure WebAssembly compiled native ratio compiled chromium ratio
for main in "$root"/bench/*_wasm_main.cpp; do
  name=$(basename "$main" _wasm_main.cpp)
  [ -f "$out/$name.chromium-out" ] || : > "$out/$name.chromium-out"
  paste -d "\t" "$out/$name.wasm-out" "$out/$name.native-out" "$out/$name.compiled-out" "$out/$name.chromium-out" | awk -F '\t' -v scenario="$name" '
    function figures(line, values, labels,   head, tail, parts, n, i, count, part) {
      count = 0
      i = index(line, ": ")
      if (i == 0) return 0
      head = substr(line, 1, i - 1)
      tail = substr(line, i + 2)
      n = split(tail, parts, /(, |; | \/ )/)
      for (i = 1; i <= n; ++i) {
        part = parts[i]
        if (!match(part, /[0-9]+(\.[0-9]+)? (ms|us|blocks)/)) continue
        values[++count] = substr(part, RSTART, RLENGTH)
        labels[count] = head " · " substr(part, 1, RSTART - 1) "…" substr(part, RSTART + RLENGTH)
      }
      return count
    }
    function inMs(text,   parts) {
      split(text, parts, " ")
      return parts[2] == "us" ? parts[1] / 1000 : parts[1] + 0
    }
    function ratioOf(a, b) { return inMs(b) > 0 ? sprintf("%.2f", inMs(a) / inMs(b)) : "-" }
    {
      nw = figures($1, wv, wl)
      nn = figures($2, nv, nl)
      nc = figures($3, cv, cl)
      nb = figures($4, bv, bl)
      if (nw != nn || nw != nc) { printf "%-14s lines differ: %s | %s | %s\n", scenario, $1, $2, $3; next }
      for (k = 1; k <= nw; ++k)
        printf "%-14s %-92s %12s %12s %12s %7s %8s %12s %8s\n", scenario, substr(wl[k], 1, 92), wv[k], cv[k], nv[k],
               ratioOf(wv[k], nv[k]), ratioOf(cv[k], nv[k]), nb == nw ? bv[k] : "-", nb == nw ? ratioOf(bv[k], nv[k]) : "-"
    }'
done
