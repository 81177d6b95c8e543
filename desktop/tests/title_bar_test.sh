#!/usr/bin/env bash
# The page's title bar in the desktop shell over two starts on one data folder: the first shows
# "Vorlane2 - <version>", maximises, restores and minimises from its buttons, is moved and
# resized, and closes from its own close button; the second opens at that place and size.
# The display gets a window manager (openbox) for the maximised and minimised states.
# Exits 77 (skipped) when the page was not built (web/dist) or there is no display.
#
#   title_bar_test.sh <desktop_gui_page_tests> <vorlane> <web/dist>
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
[ $# -eq 3 ] || { echo "usage: title_bar_test.sh <desktop_gui_page_tests> <vorlane> <web/dist>"; exit 2; }
[ -f "$3/index.html" ] || { echo "SKIPPED: the page is not built ($3/index.html): build it before the native tree"; exit 77; }
# Maximising and minimising need a window manager on the display.
command -v openbox >/dev/null || { echo "SKIPPED: no window manager (openbox) for the maximise and minimise buttons"; exit 77; }
command -v xprop >/dev/null || { echo "SKIPPED: no xprop (x11-utils) to see the window manager start"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export VORLANE_TEST_DATA_HOME="$work/data" VORLANE_TEST_CONFIG_HOME="$work/config"
# The window manager announces itself on the root window once it manages the display; a
# window shown before that is never maximised, so wait for it (10 s at most) rather than guess.
with_window_manager='openbox --sm-disable >/dev/null 2>&1 & wm=$!
for _ in $(seq 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
  sleep 0.1
done
"$@"; rc=$?; kill $wm 2>/dev/null; exit $rc'
for scenario in title_bar_first title_bar_second; do
  bash "$here/run_gui_test.sh" --expect "PASS $scenario" -- \
    bash -c "$with_window_manager" _ "$1" "$scenario" "$2" \
    >"$work/$scenario.out" 2>&1
  rc=$?
  grep -E -- '^(PASS|FAIL|SKIPPED|FAILED)' "$work/$scenario.out" | head -n 20
  [ $rc -eq 0 ] || exit $rc
done
echo "PASS title bar and window place over two starts"
