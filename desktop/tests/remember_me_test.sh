#!/usr/bin/env bash
# "Remember me" on the desktop end to end: the built page in the shell signs in to a devserver
# (demo accounts with a password made for this run) with the box ticked; a second start signs
# in by itself and then signs out; a third start signs in again with the remembered password.
# The three starts share one data and one configuration folder, as one user's would.
# Exits 77 (skipped) when the page was not built (web/dist) or there is no display.
#
#   remember_me_test.sh <desktop_gui_page_tests> <vorlane> <vorlane-devserver> <web/dist>
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
[ $# -eq 4 ] || { echo "usage: remember_me_test.sh <desktop_gui_page_tests> <vorlane> <vorlane-devserver> <web/dist>"; exit 2; }
[ -f "$4/index.html" ] || { echo "SKIPPED: the page is not built ($4/index.html): build it before the native tree"; exit 77; }
[ -x "$3" ] || { echo "FAILED: no devserver at $3"; exit 1; }
command -v od >/dev/null || { echo "SKIPPED: od not found"; exit 77; }
work=$(mktemp -d)
source "$here/start_devserver.sh" "$3"
export VORLANE_TEST_DATA_HOME="$work/data" VORLANE_TEST_CONFIG_HOME="$work/config"
# The page's console in the output: the third start must be the remembered password's sign-in.
export VORLANE_CONSOLE_TO_STDOUT=1

scenarios=$1 vorlane=$2
run() {  # run <scenario> [expected output]...
  local scenario=$1
  shift
  bash "$here/run_gui_test.sh" --expect "PASS $scenario" -- "$scenarios" "$scenario" "$vorlane" >"$work/$scenario.out" 2>&1
  local rc=$?
  # The page's console may be long: its errors and the scenario's own lines are what tell.
  grep -v -F -- "$password" "$work/$scenario.out" | grep -E -- '^(PASS|FAIL|SKIPPED|FAILED)|CONSOLE (ERROR|WARN)|Auto-login' | head -n 40
  if grep -q -F -- "$password" "$work/$scenario.out"; then
    echo "FAILED: the password appeared in the output of $scenario"
    exit 1
  fi
  [ $rc -eq 0 ] || exit $rc
  # The console comes on the shell's stderr, which run_gui_test.sh passes on.
  for e in "$@"; do
    grep -q -F -- "$e" "$work/$scenario.out" || { echo "FAILED: $scenario did not log \"$e\""; exit 1; }
  done
}

run remember_sign_in
run remember_restart
run remember_after_sign_out "Auto-login: attempting automatic connection..."
echo "PASS remember me over three starts"
