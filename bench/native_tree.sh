#!/bin/sh
# The native tree the benchmarks run from: the core and the devserver at the build type's level
# (-O2), where the tree the test command builds compiles them at -O1 (VORLANE_CORE_OPTIMIZE in
# CMakeLists.txt).
# Configures the folder when it has no build yet, then builds the targets asked for:
#   sh bench/native_tree.sh [targets...]      (default: bench, the Google Benchmark executables)
# VORLANE_BENCH_TREE: another folder (default build-bench at the top of the checkout);
# VORLANE_JOBS: parallel jobs. The build's own output goes to standard error, so that a
# caller can read the folder's path, the one line this prints on standard output.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
tree=${VORLANE_BENCH_TREE:-$root/build-bench}
[ "$#" -gt 0 ] || set -- bench
export CCACHE_DIR=${CCACHE_DIR:-$HOME/.cache/vorlane-ccache}
export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=true
if [ ! -f "$tree/build.ninja" ]; then
  cmake -S "$root" -B "$tree" -G Ninja -DVORLANE_CORE_OPTIMIZE= >&2
fi
jobs=
[ -n "${VORLANE_JOBS:-}" ] && jobs="-j $VORLANE_JOBS"
# shellcheck disable=SC2086
cmake --build "$tree" $jobs --target "$@" >&2
echo "$tree"
