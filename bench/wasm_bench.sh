#!/bin/sh
# Times one scenario in WebAssembly (Node) and natively with the same loop:
#   sh bench/wasm_bench.sh <scenario: engine, locks, store, unavailability, contracts, quotation, save, line_copy, board, lines, list_cache> [wasm build dir] [native build dir]
# It builds bench/<scenario>_wasm_main.cpp against a Release vorlane_core of each build dir
# (defaults: build-wasm, build).
set -eu
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}  # Emscripten finds acorn there
root=$(cd "$(dirname "$0")/.." && pwd)
scenario=${1:?usage: sh bench/wasm_bench.sh <scenario> [wasm build dir] [native build dir]}
main=$root/bench/${scenario}_wasm_main.cpp
[ -f "$main" ] || { echo "no scenario $main" >&2; exit 2; }
wasm=${2:-$root/build-wasm}
native=${3:-$root/build}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
includes() {
  echo "-I$root/core/include -I$1/third_party/include -I$1/core/generated -I$1/core/generated/params/include"
}
em++ -std=c++20 -O3 -fwasm-exceptions $(includes "$wasm") \
  "$main" "$wasm/core/libvorlane_core.a" -o "$out/$scenario.js" \
  -sALLOW_MEMORY_GROWTH=1 -sTOTAL_STACK=1048576 -sENVIRONMENT=node
echo "WebAssembly:"
node --no-experimental-fetch "$out/$scenario.js"
g++ -std=c++20 -O2 $(includes "$native") \
  "$main" "$native/core/libvorlane_core.a" -licuuc -o "$out/$scenario-native"
echo "native:"
"$out/$scenario-native"
