#!/usr/bin/env bash
# A printing scenario against real CUPS queues (silent_printing unless named): sets up the
# scheduler and two PDF queues (cups_setup.sh), then runs the GUI scenario under a display.
# Exits 77 (skipped) when CUPS, poppler's tools or a display cannot be had.
#
#   print_test.sh <desktop_gui_tests> <vorlane> [scenario]
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
for tool in pdfinfo pdftotext; do
  command -v "$tool" >/dev/null || { echo "SKIPPED: $tool not found (install poppler-utils)"; exit 77; }
done
setup=$(bash "$here/cups_setup.sh")
rc=$?
echo "$setup"
[ $rc -eq 0 ] || exit $rc
while IFS='=' read -r key value; do
  case "$key" in VORLANE_TEST_*) export "$key=$value" ;; esac
done <<<"$setup"
scenario=${3:-silent_printing}
exec bash "$here/run_gui_test.sh" --expect "PASS $scenario" -- "$1" "$scenario" "$2"
