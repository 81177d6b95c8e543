#!/usr/bin/env bash
# Runs every test suite: builds what changed (scripts/build.sh), then runs CTest, Vitest and
# the end-to-end tests in Chromium (beside the other two on request), and says which suites
# failed.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash scripts/build.sh || exit 1
jobs=${VORLANE_JOBS:-$(nproc)}
export NODE_PATH=/usr/share/nodejs
export VORLANE_WASM_DIR="$root/build-wasm/wasm"
step() { printf '\n=== %s\n' "$*"; }

failed=()
now() { date +%s; }
# With VORLANE_TEST_PARALLEL=1 and more than two cores, the end-to-end suite (much of it
# waiting on pages and servers) starts first, in the background, and CTest and Vitest share
# the other cores meanwhile; its output follows theirs. Otherwise the suites run one after
# the other (the desktop's window tests and the sign-in checks have time limits that a
# crowded machine can miss).
e2e_pid=""
vitest_args=()
if [ -f web/package.json ] && ((jobs > 2)) && [ "${VORLANE_TEST_PARALLEL:-0}" = 1 ]; then
  e2e_log=$(mktemp)
  trap 'rm -f "$e2e_log"' EXIT
  # Vitest's own run writes the generated sources again (`pretest`): done first, once, so the
  # end-to-end pages are never built from a file being rewritten.
  (cd web && npm run --silent generate) || failed+=(vitest)
  vitest_args=(--ignore-scripts)
  e2e_start=$(now)
  (cd web && npm run --silent e2e) >"$e2e_log" 2>&1 &
  e2e_pid=$!
  jobs=$((jobs - 2))
  echo "(the end-to-end suite runs meanwhile; its output comes after Vitest's)"
fi

step "CTest"
ctest --test-dir build -j "$jobs" --output-on-failure || failed+=(ctest)

if [ -f web/package.json ]; then
  step "Vitest"
  (cd web && npm test --silent "${vitest_args[@]}") || failed+=(vitest)
  step "end to end (Chromium)"
  if [ -n "$e2e_pid" ]; then
    wait "$e2e_pid" || failed+=(e2e)
    cat "$e2e_log"
    echo "(end-to-end suite: $(($(now) - e2e_start)) s from its start, beside CTest and Vitest)"
  else
    (cd web && npm run --silent e2e) || failed+=(e2e)
  fi
fi

if ((${#failed[@]})); then
  echo "FAILED suites: ${failed[*]}"
  exit 1
fi
echo "All suites passed."
