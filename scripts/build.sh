#!/usr/bin/env bash
# Builds what changed: the WebAssembly core, the page, then the native tree (core, corectl,
# devserver, desktop host, which embeds the built page). Dependencies are installed first.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
jobs=$(nproc)
export NODE_PATH=/usr/share/nodejs
export CCACHE_DIR=${CCACHE_DIR:-$HOME/.cache/vorlane-ccache}
export VORLANE_WASM_DIR="$root/build-wasm/wasm"
werror=OFF
[ "${CI:-}" = "true" ] && werror=ON

step() { printf '\n=== %s\n' "$*"; }
die() { echo "FAILED: $*" >&2; exit 1; }

step "dependencies"
bash scripts/install-deps.sh || die "installing dependencies"

step "WebAssembly core"
if [ ! -f build-wasm/build.ninja ]; then
  emcmake cmake -S . -B build-wasm -G Ninja -DCMAKE_BUILD_TYPE=Release -DVORLANE_WERROR=$werror >/dev/null \
    || die "configuring the WebAssembly build"
fi
cmake --build build-wasm -j "$jobs" || die "building the WebAssembly core"

step "page"
if [ -f web/package.json ]; then
  (cd web && npm run --silent build) || die "building the page"
fi

step "native build"
if [ ! -f build/build.ninja ]; then
  cmake -S . -B build -G Ninja -DVORLANE_WERROR=$werror >/dev/null || die "configuring the native build"
fi
cmake --build build -j "$jobs" || die "building the native tree"

