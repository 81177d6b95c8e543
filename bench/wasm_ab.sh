#!/bin/sh
# Times one scenario's WebAssembly main against two core libraries, alternated in one run, so
# that a build setting (or a change) is measured on the same machine load:
#   sh bench/wasm_ab.sh <scenario> <wasm build dir A> <wasm build dir B> [rounds, default 4]
# Each main is built as bench/wasm_bench.sh builds it (with -flto for a core configured with
# VORLANE_WASM_LTO), with VORLANE_WASM_BENCH_FLAGS_A / _B added to its compile and link (-flto
# for a library compiled with it through CMAKE_CXX_FLAGS, for instance), and run
# rounds times A, B, A, B... on the processor VORLANE_BENCH_CPU (default 0) under Node, plain
# and with the module compiled whole before it runs, each run followed by its process's CPU
# time (user + system, V8's compiler threads included). The best figure of each side is what
# tells on a busy machine.
set -eu
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
root=$(cd "$(dirname "$0")/.." && pwd)
scenario=${1:?usage: sh bench/wasm_ab.sh <scenario> <wasm build dir A> <wasm build dir B> [rounds]}
dirA=${2:?wasm build dir A}
dirB=${3:?wasm build dir B}
rounds=${4:-4}
cpu=${VORLANE_BENCH_CPU:-0}
main=$root/bench/${scenario}_wasm_main.cpp
[ -f "$main" ] || { echo "no scenario $main" >&2; exit 2; }
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

build() {  # <side> <build dir> <extra flags>
  lto=
  if grep -q '^VORLANE_WASM_LTO:BOOL=ON' "$2/CMakeCache.txt" 2>/dev/null; then lto=-flto; fi
  # Linked as core/wasm/CMakeLists.txt links the module (binaryen's one-caller folding limited).
  em++ -std=c++20 -O3 -DNDEBUG -fwasm-exceptions $lto -sBINARYEN_EXTRA_PASSES=-ocimfs=100 $3 \
    -I"$root/core/include" -I"$2/third_party/include" -I"$2/core/generated" -I"$2/core/generated/params/include" \
    "$main" "$2/core/libvorlane_core.a" -o "$out/$1.js" \
    -sALLOW_MEMORY_GROWTH=1 -sTOTAL_STACK=1048576 -sENVIRONMENT=node
}
build A "$dirA" "${VORLANE_WASM_BENCH_FLAGS_A:-}" &
build B "$dirB" "${VORLANE_WASM_BENCH_FLAGS_B:-}" &
wait
ls -l "$out/A.wasm" "$out/B.wasm" | awk '{print $NF ": " $5 " bytes"}'
echo "load: $(cat /proc/loadavg)"
i=1
while [ "$i" -le "$rounds" ]; do
  for side in A B; do
    echo "--- round $i, $side"
    /usr/bin/time -f 'process CPU %U s user, %S s system' taskset -c "$cpu" node --no-experimental-fetch "$out/$side.js"
    echo "--- round $i, $side, compiled before it runs"
    /usr/bin/time -f 'process CPU %U s user, %S s system' \
      taskset -c "$cpu" node --no-experimental-fetch --no-wasm-lazy-compilation --no-liftoff "$out/$side.js"
  done
  i=$((i + 1))
done
echo "load: $(cat /proc/loadavg)"
