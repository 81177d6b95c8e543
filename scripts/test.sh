#!/usr/bin/env bash
# Runs every test suite: builds what changed (scripts/build.sh), runs CTest, Vitest and the
# end-to-end tests in Chromium, and says which suites failed. A suite whose inputs did not
# change since its last pass in this checkout is not run again, and the run says so with that
# pass's counts (scripts/test-reuse.mjs: what a suite's key holds); VORLANE_TEST_RERUN=1 runs
# every suite, and CI (CI=true) always does.
#
# The end-to-end suite needs only the WebAssembly core, the page and the devserver, and much
# of its time is spent waiting on pages and servers with a core idle. So the devserver is
# compiled first, beside the WebAssembly core and the page, and the suite starts as soon as
# those three are built; the rest of the native tree compiles beside it at the lowest priority
# (it takes only the processor time the suite leaves). CTest and Vitest follow once both are
# done, each alone, since the desktop's window tests, the sign-in checks and the timed
# end-to-end files have time limits that a crowded machine can miss. With
# VORLANE_TEST_PARALLEL=1 and more than two jobs, CTest and Vitest run beside the end-to-end
# suite on the other cores instead. VORLANE_TEST_SERIAL=1 builds everything, then runs the
# suites one after the other.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
jobs=${VORLANE_JOBS:-$(nproc)}
export NODE_PATH=/usr/share/nodejs
# The test command's own WebAssembly core (-O1) and the page built from it (scripts/build.sh,
# --for-tests): Vitest, the end-to-end suite and the desktop host's page tests run those.
build=(bash scripts/build.sh --for-tests)
export VORLANE_WASM_DIR="$root/build-wasm-test/wasm" VORLANE_WEB_DIST="$root/web/dist-test"
e2e_command=(sh -c 'cd web && npm run --silent e2e')
step() { printf '\n=== %s\n' "$*"; }
now() { date +%s; }

failed=()

# The suites' keys, taken once what each suite runs is built (a suite without a key always runs).
declare -A key=()
take_keys() {
  local name value
  while read -r name value; do
    [ -n "$name" ] && key[$name]=$value
  done < <(node scripts/test-reuse.mjs keys "$@")
}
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

# What runs in the background runs in a session of its own (setsid), stopped with all its
# children (servers, browsers, compilers) if this script ends first.
background=()
logs=()
stop_background() {
  local group
  for group in "${background[@]}"; do kill -TERM -- "-$group" "$group" 2>/dev/null; done
  rm -f "${logs[@]}"
}
trap stop_background EXIT
trap 'exit 130' INT TERM
# lowest COMMAND...: starts the command in the background, at the lowest priority there is (the
# scheduler gives it only the processor time no other process wants), and leaves its id in
# $last. Linux weighs each session as one group against the others (autogroup), whatever its
# processes' priorities: the session's own group is lowered too, or a compile started this
# way would take half the cores from the end-to-end suite.
chrt_idle=()
chrt --idle 0 true 2>/dev/null && chrt_idle=(chrt --idle 0)
lowest() {
  setsid sh -c 'echo 19 >/proc/self/autogroup 2>/dev/null; exec "$@"' lowest nice -n 19 "${chrt_idle[@]}" "$@" &
  last=$!
  background+=("$last")
}
new_log() { local log; log=$(mktemp); logs+=("$log"); echo "$log"; }

have_web=0
[ -f web/package.json ] && have_web=1
suites=(ctest ctest-page)
((have_web)) && suites+=(vitest e2e)

ctest_run() {
  step "CTest"
  # The tests labelled "page" run the built page: they have a key of their own, so a change of
  # the page alone reruns them and not the rest.
  local run_ctest=() name
  reused ctest || run_ctest+=(ctest)
  reused ctest-page || run_ctest+=(ctest-page)
  for name in ctest ctest-page; do [ -n "${said[$name]:-}" ] && echo "${said[$name]}"; done
  case "${run_ctest[*]}" in
    "ctest ctest-page") run_suite "ctest ctest-page" ctest --test-dir build -j "$1" --output-on-failure || failed+=(ctest) ;;
    ctest) run_suite ctest ctest --test-dir build -j "$1" --output-on-failure -LE '^page$' || failed+=(ctest) ;;
    ctest-page) run_suite ctest-page ctest --test-dir build -j "$1" --output-on-failure -L '^page$' || failed+=(ctest) ;;
  esac
}
# vitest_run ARGS...: Vitest, or the pass it reuses.
vitest_run() {
  step "Vitest"
  if reused vitest; then
    echo "${said[vitest]}"
  else
    run_suite vitest sh -c 'cd web && npm test --silent "$@"' vitest "$@" || failed+=(vitest)
  fi
}

if ! ((have_web)) || [ "${VORLANE_TEST_SERIAL:-0}" = 1 ]; then
  "${build[@]}" || exit 1
  take_keys "${suites[@]}"
  ctest_run "$jobs"
  if ((have_web)); then
    vitest_run
    step "end to end (Chromium)"
    if reused e2e; then echo "${said[e2e]}"
    else run_suite e2e "${e2e_command[@]}" || failed+=(e2e)
    fi
  fi
else
  "${build[@]}" --step deps || exit 1
  # The devserver beside the WebAssembly core and the page, at the lowest priority so that they
  # keep the cores they use (the WebAssembly link and the page's bundling leave one idle),
  # when there is memory for both builds' jobs (2 GB each).
  available_kb=$(awk '/^MemAvailable:/ {print $2}' /proc/meminfo 2>/dev/null)
  fit=$(( ${available_kb:-0} / (2 * 1024 * 1024) ))
  devserver_log="" devserver_pid=""
  if ((fit >= 2 * jobs)); then
    devserver_log=$(new_log)
    devserver_start=$(now)
    lowest "${build[@]}" --step native --target vorlane-devserver >"$devserver_log" 2>&1
    devserver_pid=$last
    echo "(the devserver compiles meanwhile, at the lowest priority)"
  fi
  "${build[@]}" --step wasm --step page || exit 1
  if [ -n "$devserver_pid" ]; then
    step "native build (vorlane-devserver, $(($(now) - devserver_start)) s from its start beside the WebAssembly core and the page)"
    wait "$devserver_pid"; status=$?
    # Its step line is its own, not a step of this run.
    sed 's/^=== /--- /' "$devserver_log"
    ((status == 0)) || exit 1
  else
    "${build[@]}" --step native --target vorlane-devserver || exit 1
  fi

  take_keys vitest e2e
  e2e_pid=""
  e2e_log=""
  generated=()
  if reused e2e; then
    :
  else
    # Vitest's own run writes the generated sources again (`pretest`): done first, once, so the
    # end-to-end pages are never built from a file being rewritten.
    (cd web && npm run --silent generate) || failed+=(vitest)
    generated=(--ignore-scripts)
    e2e_log=$(new_log)
    e2e_start=$(now)
    setsid node scripts/test-reuse.mjs run "e2e=${key[e2e]:-}," -- "${e2e_command[@]}" >"$e2e_log" 2>&1 &
    e2e_pid=$!
    background+=("$e2e_pid")
    echo "(the end-to-end suite starts; its output follows the native build's)"
  fi

  if [ -n "$e2e_pid" ]; then
    # The build's own memory check holds for its jobs; the suite's pages and servers take less.
    echo "(the rest of the native tree compiles beside it, at the lowest priority)"
    lowest "${build[@]}" --step native
    wait "$last" || exit 1
  else
    "${build[@]}" --step native || exit 1
  fi
  take_keys ctest ctest-page

  e2e_done() {
    step "end to end (Chromium)"
    if [ -n "$e2e_pid" ]; then
      wait "$e2e_pid" || failed+=(e2e)
      cat "$e2e_log"
      # Its log's last write is its end: it may have ended well before the build it is waited after.
      echo "(end-to-end suite: $(($(stat -c %Y "$e2e_log") - e2e_start)) s from its start to its end, beside the native build${1:+ and $1})"
    else
      echo "${said[e2e]}"
    fi
  }
  if [ -n "$e2e_pid" ] && ((jobs > 2)) && [ "${VORLANE_TEST_PARALLEL:-0}" = 1 ]; then
    ctest_run $((jobs - 2))
    vitest_run "${generated[@]}"
    e2e_done "CTest and Vitest"
  else
    e2e_done
    ctest_run "$jobs"
    vitest_run "${generated[@]}"
  fi
fi

if ((${#failed[@]})); then
  # The end-to-end suite's output is printed before CTest's and Vitest's: its failures are said
  # again last, where a reader of the run's tail looks.
  if [[ " ${failed[*]} " == *" e2e "* ]] && [ -n "${e2e_log:-}" ] && [ -s "$e2e_log" ]; then
    echo "== end to end: what failed =="
    sed -n '/Failed Tests/,$p' "$e2e_log" | head -120
  fi
  echo "FAILED suites: ${failed[*]}"
  exit 1
fi
echo "All suites passed."
