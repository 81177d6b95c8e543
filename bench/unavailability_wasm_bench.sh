#!/bin/sh
# Times the bulk unavailability creation in WebAssembly (Node) and natively with the same loop.
#   sh bench/unavailability_wasm_bench.sh [wasm build dir] [native build dir]
# The build dirs must hold a Release vorlane_core (defaults: build-wasm, build).
set -eu
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}  # Emscripten finds acorn there
root=$(cd "$(dirname "$0")/.." && pwd)
wasm=${1:-$root/build-wasm}
native=${2:-$root/build}
out=$(mktemp -d)
includes() {
  echo "-I$root/core/include -I$1/third_party/include -I$1/core/generated -I$1/core/generated/params/include"
}
em++ -std=c++20 -O3 -fwasm-exceptions $(includes "$wasm") \
  "$root/bench/unavailability_wasm_main.cpp" "$wasm/core/libvorlane_core.a" -o "$out/unavailability.js" \
  -sALLOW_MEMORY_GROWTH=1 -sTOTAL_STACK=1048576 -sENVIRONMENT=node
echo "WebAssembly:"
node --no-experimental-fetch "$out/unavailability.js"
g++ -std=c++20 -O2 $(includes "$native") \
  "$root/bench/unavailability_wasm_main.cpp" "$native/core/libvorlane_core.a" -licuuc -o "$out/unavailability-native"
echo "native:"
"$out/unavailability-native"
rm -rf "$out"
