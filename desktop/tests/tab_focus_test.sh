#!/usr/bin/env bash
# A tab held by a detached window, opened again from the main window, brings that window
# forward: the built page in the shell, signed in to a devserver, with two windows.
# Exits 77 (skipped) when the page was not built (web/dist) or there is no display.
#
#   tab_focus_test.sh <desktop_gui_page_tests> <vorlane> <vorlane-devserver> <web/dist>
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
[ $# -eq 4 ] || { echo "usage: tab_focus_test.sh <desktop_gui_page_tests> <vorlane> <vorlane-devserver> <web/dist>"; exit 2; }
[ -f "$4/index.html" ] || { echo "SKIPPED: the page is not built ($4/index.html): build it before the native tree"; exit 77; }
[ -x "$3" ] || { echo "FAILED: no devserver at $3"; exit 1; }
command -v od >/dev/null || { echo "SKIPPED: od not found"; exit 77; }
work=$(mktemp -d)
source "$here/start_devserver.sh" "$3"
bash "$here/run_gui_test.sh" --expect "PASS tab_brought_forward" -- "$1" tab_brought_forward "$2" >"$work/out" 2>&1
rc=$?
grep -v -F -- "$password" "$work/out" | grep -E -- '^(PASS|FAIL|SKIPPED|FAILED)|CONSOLE ERROR' | head -n 40
exit $rc
