#!/usr/bin/env bash
# Runs every test suite: builds what changed (scripts/build.sh), then runs CTest, Vitest and
# the end-to-end tests in Chromium, and says which suites failed.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash scripts/build.sh || exit 1
jobs=${VORLANE_JOBS:-$(nproc)}
export NODE_PATH=/usr/share/nodejs
export VORLANE_WASM_DIR="$root/build-wasm/wasm"
step() { printf '\n=== %s\n' "$*"; }

failed=()
step "CTest"
ctest --test-dir build -j "$jobs" --output-on-failure || failed+=(ctest)

if [ -f web/package.json ]; then
  step "Vitest"
  (cd web && npm test --silent) || failed+=(vitest)
  step "end to end (Chromium)"
  (cd web && npm run --silent e2e) || failed+=(e2e)
fi

if ((${#failed[@]})); then
  echo "FAILED suites: ${failed[*]}"
  exit 1
fi
echo "All suites passed."
