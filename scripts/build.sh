#!/usr/bin/env bash
# Builds what changed: the WebAssembly core, the page, then the native tree (core, corectl,
# devserver, desktop host, which embeds the built page). Dependencies are installed first.
#   bash scripts/build.sh [--step deps|wasm|page|native]... [--target NATIVE_TARGET]...
# Without --step every step is built, in that order; --target builds only those targets of
# the native tree (and what they need) instead of all of it. The test command builds the
# steps apart so that it can start a suite as soon as what the suite runs is built.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
steps=()
targets=()
while (($#)); do
  case $1 in
    --step) steps+=("$2"); shift 2 ;;
    --target) targets+=("$2"); shift 2 ;;
    *) echo "build.sh: unknown argument $1" >&2; exit 2 ;;
  esac
done
((${#steps[@]})) || steps=(deps wasm page native)
wanted() { [[ " ${steps[*]} " == *" $1 "* ]]; }
# Parallel jobs: VORLANE_JOBS, else one per core, lowered so that each has 2 GB of memory.
jobs=${VORLANE_JOBS:-$(nproc)}
available_kb=$(awk '/^MemAvailable:/ {print $2}' /proc/meminfo 2>/dev/null)
if [ -n "$available_kb" ]; then
  fit=$((available_kb / (2 * 1024 * 1024)))
  ((fit < 1)) && fit=1
  if ((fit < jobs)); then
    echo "only $((available_kb / 1024)) MB of memory free: $fit parallel job(s) instead of $jobs"
    jobs=$fit
  fi
fi
export NODE_PATH=/usr/share/nodejs
export CCACHE_DIR=${CCACHE_DIR:-$HOME/.cache/vorlane-ccache}
# Paths relative to the checkout, so a fresh clone in another folder reuses the cache.
export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=true
# The WebAssembly core's objects use a precompiled header: ccache caches them only when told
# to hash the header's macros and timestamps loosely (no source reads __DATE__ or __TIME__).
export CCACHE_SLOPPINESS=${CCACHE_SLOPPINESS:-pch_defines,time_macros}
export VORLANE_WASM_DIR="$root/build-wasm/wasm"
# Emscripten's wrappers run "python3" from PATH; a version manager's shim in front of
# Debian's interpreter costs a fraction of a second per compiled file.
[ -z "${EMSDK_PYTHON:-}" ] && [ -x /usr/bin/python3 ] && export EMSDK_PYTHON=/usr/bin/python3
# Warnings as errors on demand (VORLANE_WERROR=ON): GCC 12's optimiser reports false
# truncation and null-argument warnings in Release builds, which must not fail a run.
werror=${VORLANE_WERROR:-OFF}

step() { printf '\n=== %s\n' "$*"; }
die() { echo "FAILED: $*" >&2; exit 1; }

if wanted deps; then
  step "dependencies"
  bash scripts/install-deps.sh || die "installing dependencies"
fi

if wanted wasm; then
  step "WebAssembly core"
  if [ ! -f build-wasm/build.ninja ]; then
    emcmake cmake -S . -B build-wasm -G Ninja -DCMAKE_BUILD_TYPE=Release -DVORLANE_WERROR=$werror >/dev/null \
      || die "configuring the WebAssembly build"
  fi
  cmake --build build-wasm -j "$jobs" || die "building the WebAssembly core"
fi

if wanted page && [ -f web/package.json ]; then
  step "page"
  # The page is rebuilt only when one of its inputs changed, so that an unchanged page does
  # not make the desktop host re-embed it.
  # The rule documents under web/dev-docs are written by the build itself, from the core.
  inputs=$(find web -path web/node_modules -prune -o -path web/dist -prune -o -path web/src/generated -prune \
      -o -path 'web/dev-docs/*/42 - Use Cases' -prune -o -type f -printf '%p %T@\n' 2>/dev/null; find core/data core/tools/gen desktop/commands.json desktop/tools/bridge_types.mjs build-wasm/wasm -type f -printf '%p %T@\n' 2>/dev/null)
  hash=$(printf '%s\n' "$inputs" | sort | sha256sum | cut -d' ' -f1)
  if [ ! -f web/dist/index.html ] || [ "$(cat web/node_modules/.vorlane-dist-hash 2>/dev/null)" != "$hash" ]; then
    (cd web && npm run --silent build) || die "building the page"
    echo "$hash" > web/node_modules/.vorlane-dist-hash
  else
    echo "page unchanged"
  fi
fi

if wanted native; then
  step "native build${targets:+ (${targets[*]})}"
  if [ ! -f build/build.ninja ]; then
    cmake -S . -B build -G Ninja -DVORLANE_WERROR=$werror >/dev/null || die "configuring the native build"
  fi
  cmake --build build -j "$jobs" ${targets:+--target "${targets[@]}"} || die "building the native tree"
fi

