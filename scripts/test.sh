#!/usr/bin/env bash
# Runs every test suite: builds what changed (scripts/build.sh), then runs CTest, Vitest and
# the end-to-end tests in Chromium (beside the other two on request), and says which suites
# failed. A suite whose inputs did not change since its last pass in this checkout is not run
# again, and the run says so with that pass's counts (scripts/test-reuse.mjs: what a suite's
# key holds); VORLANE_TEST_RERUN=1 runs every suite, and CI (CI=true) always does.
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

# The suites' keys, taken once the build is done (a suite without a key always runs).
declare -A key=()
suites=(ctest ctest-page)
[ -f web/package.json ] && suites+=(vitest e2e)
while read -r name value; do
  [ -n "$name" ] && key[$name]=$value
done < <(node scripts/test-reuse.mjs keys "${suites[@]}")
# True when the suite's last pass had the same key; what to print then is left in said[SUITE].
declare -A said=()
reused() { [ -n "${key[$1]:-}" ] && said[$1]=$(node scripts/test-reuse.mjs reused "$1" "${key[$1]}"); }
# run_suite "NAMES" COMMAND...: runs the command for the suites named, recording a pass under
# each one's key (a failed or interrupted run leaves no record).
run_suite() {
  local suite_keys="" name
  for name in $1; do suite_keys+="$name=${key[$name]:-},"; done
  shift
  node scripts/test-reuse.mjs run "$suite_keys" -- "$@"
}

run_vitest=1
run_e2e=1
if [ -f web/package.json ]; then
  reused vitest && run_vitest=0
  reused e2e && run_e2e=0
fi

# With VORLANE_TEST_PARALLEL=1 and more than two cores, the end-to-end suite (much of it
# waiting on pages and servers) starts first, in the background, and CTest and Vitest share
# the other cores meanwhile; its output follows theirs. Otherwise the suites run one after
# the other (the desktop's window tests and the sign-in checks have time limits that a
# crowded machine can miss).
e2e_pid=""
vitest_args=()
if [ -f web/package.json ] && ((run_e2e)) && ((jobs > 2)) && [ "${VORLANE_TEST_PARALLEL:-0}" = 1 ]; then
  e2e_log=$(mktemp)
  trap 'rm -f "$e2e_log"' EXIT
  # Vitest's own run writes the generated sources again (`pretest`): done first, once, so the
  # end-to-end pages are never built from a file being rewritten.
  (cd web && npm run --silent generate) || failed+=(vitest)
  vitest_args=(--ignore-scripts)
  e2e_start=$(now)
  run_suite e2e sh -c 'cd web && npm run --silent e2e' >"$e2e_log" 2>&1 &
  e2e_pid=$!
  jobs=$((jobs - 2))
  echo "(the end-to-end suite runs meanwhile; its output comes after Vitest's)"
fi

step "CTest"
# The tests labelled "page" run the built page: they have a key of their own, so a change of
# the page alone reruns them and not the rest.
run_ctest=()
reused ctest || run_ctest+=(ctest)
reused ctest-page || run_ctest+=(ctest-page)
for name in ctest ctest-page; do [ -n "${said[$name]:-}" ] && echo "${said[$name]}"; done
case "${run_ctest[*]}" in
  "ctest ctest-page") run_suite "ctest ctest-page" ctest --test-dir build -j "$jobs" --output-on-failure || failed+=(ctest) ;;
  ctest) run_suite ctest ctest --test-dir build -j "$jobs" --output-on-failure -LE '^page$' || failed+=(ctest) ;;
  ctest-page) run_suite ctest-page ctest --test-dir build -j "$jobs" --output-on-failure -L '^page$' || failed+=(ctest) ;;
esac

if [ -f web/package.json ]; then
  step "Vitest"
  if ((run_vitest)); then
    run_suite vitest sh -c 'cd web && npm test --silent "$@"' vitest "${vitest_args[@]}" || failed+=(vitest)
  else
    echo "${said[vitest]}"
  fi
  step "end to end (Chromium)"
  if [ -n "$e2e_pid" ]; then
    wait "$e2e_pid" || failed+=(e2e)
    cat "$e2e_log"
    echo "(end-to-end suite: $(($(now) - e2e_start)) s from its start, beside CTest and Vitest)"
  elif ((run_e2e)); then
    run_suite e2e sh -c 'cd web && npm run --silent e2e' || failed+=(e2e)
  else
    echo "${said[e2e]}"
  fi
fi

if ((${#failed[@]})); then
  echo "FAILED suites: ${failed[*]}"
  exit 1
fi
echo "All suites passed."
