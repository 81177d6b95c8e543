#!/bin/sh
# Times the engine scenario in WebAssembly (Node) and natively with the same loop.
#   sh bench/engine_wasm_bench.sh [wasm build dir] [native build dir]
# The build dirs must hold a Release vorlane_core (defaults: build-wasm, build).
set -eu
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}  # Emscripten finds acorn there
root=$(cd "$(dirname "$0")/.." && pwd)
wasm=${1:-$root/build-wasm}
native=${2:-$root/build}
out=$(mktemp -d)
json=$wasm/third_party/include
em++ -std=c++20 -O3 -fwasm-exceptions -I"$root/core/include" -I"$json" -I"$wasm/core/generated/include" \
  "$root/bench/engine_wasm_main.cpp" "$wasm/core/libvorlane_core.a" -o "$out/engine.js" \
  -sALLOW_MEMORY_GROWTH=1 -sTOTAL_STACK=1048576 -sENVIRONMENT=node
echo "WebAssembly:"
node --no-experimental-fetch "$out/engine.js"
g++ -std=c++20 -O2 -I"$root/core/include" -I"$native/third_party/include" -I"$native/core/generated/include" \
  "$root/bench/engine_wasm_main.cpp" "$native/core/libvorlane_core.a" -o "$out/engine-native"
echo "native:"
"$out/engine-native"
rm -rf "$out"
