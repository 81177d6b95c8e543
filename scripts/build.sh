#!/usr/bin/env bash
# Builds what changed: the WebAssembly core, the page, then the native tree (core, corectl,
# devserver, desktop host, which embeds the built page). Dependencies are installed first.
#   bash scripts/build.sh [--for-tests] [--step deps|wasm|page|native]... [--target NATIVE_TARGET]...
#                         [--service-roots BUSINESS_ROOT[,AUTH_ROOT]]
# --service-roots (or VORLANE_SERVICE_ROOTS) builds a release for real services: the page
# calls those roots and the desktop host's security policy lets it reach their origins
# (scripts/service-roots.mjs derives both); without it the page calls its own origin and the
# host reaches this machine only. A root that is not https:// (or http:// on this machine)
# stops the build.
# Without --step every step is built, in that order; --target builds only those targets of
# the native tree (and what they need) instead of all of it. The test command builds the
# steps apart so that it can start a suite as soon as what the suite runs is built.
# --for-tests (the test command) builds the WebAssembly core at -O1 in a tree of its own,
# build-wasm-test, and the page from it into web/dist-test, which the native tree's desktop
# host then embeds: -O1 costs a quarter less of that compile and a tenth of its link (job time
# 863 against 1,124 s on two cores, the link 11 against 112 s), and the suites run no slower
# on it (Vitest 141.7 against 136.4 s; three end-to-end files alternated, 70.6 and 85.7
# against 84.6 s). Without it, build-wasm (-O3) and web/dist are built, as the run command and
# the benchmarks use them; each pair keeps its own folders, so alternating the two commands
# rebuilds neither module nor page (only the host's embedded page follows the last command).
# The test command's core also compiles the report files without inlining what they call
# (core/CMakeLists.txt, VORLANE_WASM_REPORTS_OPTIMIZE): their six batches took 130.7 against
# 192.9 s of job time cold (two cores, load 18-20), and the suites that print reports ran no
# slower (four report end-to-end files, three alternated runs: 29.4/28.6/31.1 against
# 25.5/30.9/32.1 s of processor time; Vitest 249 against 253 s).
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
steps=()
targets=()
for_tests=0
while (($#)); do
  case $1 in
    --step) steps+=("$2"); shift 2 ;;
    --target) targets+=("$2"); shift 2 ;;
    --for-tests) for_tests=1; shift ;;
    --service-roots) VORLANE_SERVICE_ROOTS=$2; shift 2 ;;
    *) echo "build.sh: unknown argument $1" >&2; exit 2 ;;
  esac
done
((${#steps[@]})) || steps=(deps wasm page native)
# The service roots, checked before anything is built: the page's two roots and the host's
# connect sources, or the reason the setting is refused.
service_roots=${VORLANE_SERVICE_ROOTS:-}
if [ -n "$service_roots" ]; then
  command -v node >/dev/null || { echo "FAILED: --service-roots needs node (bash scripts/install-deps.sh installs it)" >&2; exit 2; }
  roots_lines=$(node scripts/service-roots.mjs "$service_roots") || { echo "FAILED: --service-roots: see the reason above" >&2; exit 2; }
else
  # The defaults (this machine only); before node is installed, the tree keeps its own.
  roots_lines=$(node scripts/service-roots.mjs 2>/dev/null || true)
fi
connect_sources=$(printf '%s\n' "$roots_lines" | sed -n 's/^VORLANE_CONNECT_SOURCES=//p')
if [ -n "$service_roots" ]; then
  export VITE_BUSINESS_API_URL=$(printf '%s\n' "$roots_lines" | sed -n 's/^VITE_BUSINESS_API_URL=//p')
  export VITE_AUTH_API_URL=$(printf '%s\n' "$roots_lines" | sed -n 's/^VITE_AUTH_API_URL=//p')
  echo "service roots: business $VITE_BUSINESS_API_URL, authentication $VITE_AUTH_API_URL"
else
  unset VITE_BUSINESS_API_URL VITE_AUTH_API_URL
fi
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
# The core's objects (WebAssembly and native) and the native tests' use a precompiled header:
# ccache caches them only when told to hash the header's macros and timestamps loosely (no
# source reads __DATE__ or __TIME__).
export CCACHE_SLOPPINESS=${CCACHE_SLOPPINESS:-pch_defines,time_macros}
if ((for_tests)); then
  wasm_tree=build-wasm-test page_dir=web/dist-test
  reports_level=-fno-inline-functions
  wasm_level=(-DCMAKE_CXX_FLAGS_RELEASE="-O1 -DNDEBUG" -DCMAKE_C_FLAGS_RELEASE="-O1 -DNDEBUG"
              -DVORLANE_WASM_REPORTS_OPTIMIZE=$reports_level)
else
  wasm_tree=build-wasm page_dir=web/dist
  wasm_level=()
fi
export VORLANE_WASM_DIR="$root/$wasm_tree/wasm"
# The service roots the page in $page_dir was built for, which the host's policy must follow.
roots_file=web/node_modules/.vorlane-${page_dir#web/}-service-roots
# Emscripten's wrappers run "python3" from PATH; a version manager's shim in front of
# Debian's interpreter costs a fraction of a second per compiled file.
[ -z "${EMSDK_PYTHON:-}" ] && [ -x /usr/bin/python3 ] && export EMSDK_PYTHON=/usr/bin/python3
# Warnings as errors on demand (VORLANE_WERROR=ON): GCC 12's optimiser reports false
# truncation and null-argument warnings in Release builds, which must not fail a run.
werror=${VORLANE_WERROR:-OFF}

step() { printf '\n=== %s\n' "$*"; }
die() { echo "FAILED: $*" >&2; exit 1; }
# The compiler cache is shared by every checkout on the machine. A checkout whose headers were
# edited while it built can store an entry whose content does not match its key: another
# checkout's precompiled header then holds an older header and its build fails ("redefinition
# of ..."). Under CI a failed build is built once more without reading the cache, its
# precompiled headers removed first, before the failure is reported.
build_tree() {
  local tree=$1; shift
  cmake --build "$tree" -j "$jobs" "$@" && return 0
  [ -n "${CI:-}" ] || return 1
  echo "build failed: building again without reading the compiler cache"
  find "$tree" -name 'cmake_pch.hxx.[gp]ch' -delete
  CCACHE_RECACHE=1 cmake --build "$tree" -j "$jobs" "$@"
}

if wanted deps; then
  step "dependencies"
  bash scripts/install-deps.sh || die "installing dependencies"
fi

if wanted wasm; then
  step "WebAssembly core"
  if [ ! -f $wasm_tree/build.ninja ]; then
    emcmake cmake -S . -B $wasm_tree -G Ninja -DCMAKE_BUILD_TYPE=Release -DVORLANE_WERROR=$werror "${wasm_level[@]}" >/dev/null \
      || die "configuring the WebAssembly build"
  elif ((for_tests)) && ! grep -qx "VORLANE_WASM_REPORTS_OPTIMIZE:STRING=$reports_level" $wasm_tree/CMakeCache.txt; then
    # A tree configured before the report files had options of their own.
    cmake -S . -B $wasm_tree "${wasm_level[@]}" >/dev/null || die "configuring the WebAssembly build"
  fi
  build_tree $wasm_tree || die "building the WebAssembly core"
fi

if wanted page && [ -f web/package.json ]; then
  step "page"
  # The page is rebuilt only when one of its inputs changed, so that an unchanged page does
  # not make the desktop host re-embed it. The module's folder is one of them, by its name
  # too: a page folder holds the page of one module only.
  # The rule documents under web/dev-docs are written by the build itself, from the core.
  inputs=$(find web -path web/node_modules -prune -o -path web/dist -prune -o -path web/dist-test -prune -o -path web/src/generated -prune \
      -o -path 'web/dev-docs/*/42 - Use Cases' -prune -o -type f -printf '%p %T@\n' 2>/dev/null; find core/data core/tools/gen desktop/commands.json desktop/tools/bridge_types.mjs $wasm_tree/wasm -type f -printf '%p %T@\n' 2>/dev/null)
  hash=$( (printf '%s\n' "$inputs" | sort; echo "service roots: $service_roots") | sha256sum | cut -d' ' -f1)
  hash_file=web/node_modules/.vorlane-${page_dir#web/}-hash
  if [ ! -f $page_dir/index.html ] || [ "$(cat "$hash_file" 2>/dev/null)" != "$hash" ]; then
    (cd web && npm run --silent build -- --outDir "${page_dir#web/}") || die "building the page"
    echo "$hash" > "$hash_file"
  else
    echo "page unchanged"
  fi
  printf '%s\n' "$service_roots" > "$roots_file"
fi

if wanted native; then
  step "native build${targets:+ (${targets[*]})}"
  # The host's policy must be that of the page it embeds: a page built for other services is
  # built again first (the page step), or the same setting given.
  if [ -f "$roots_file" ] && [ "$(cat "$roots_file")" != "$service_roots" ]; then
    die "the page in $page_dir was built for the service roots '$(cat "$roots_file")', not '$service_roots': build it again (--step page) or give the same --service-roots"
  fi
  # The desktop host embeds the page built with it (the tests labelled "page" run that one).
  # ... and its security policy reaches the services that page was built for.
  policy=()
  [ -n "$connect_sources" ] && policy=(-DVORLANE_CONNECT_SOURCES="$connect_sources")
  if [ ! -f build/build.ninja ]; then
    cmake -S . -B build -G Ninja -DVORLANE_WERROR=$werror -DVORLANE_WEB_DIST="$root/$page_dir" "${policy[@]}" >/dev/null \
      || die "configuring the native build"
  elif ! grep -qx "VORLANE_WEB_DIST:[A-Z]*=$root/$page_dir" build/CMakeCache.txt \
      || { [ -n "$connect_sources" ] && ! grep -qxF "VORLANE_CONNECT_SOURCES:STRING=$connect_sources" build/CMakeCache.txt; }; then
    cmake -S . -B build -DVORLANE_WEB_DIST="$root/$page_dir" "${policy[@]}" >/dev/null || die "configuring the native build"
  fi
  build_tree build ${targets:+--target "${targets[@]}"} || die "building the native tree"
fi

