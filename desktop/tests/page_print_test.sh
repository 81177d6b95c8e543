#!/usr/bin/env bash
# The built page's print road in the shell on real CUPS queues: its print host, the print lock
# and channel across two windows, and a three-page document printed twice as one job. Exits 77
# (skipped) when the page was not built, or CUPS, poppler's tools or a display cannot be had.
#
#   page_print_test.sh <desktop_gui_page_tests> <vorlane> <web/dist>
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
[ $# -eq 3 ] || { echo "usage: page_print_test.sh <desktop_gui_page_tests> <vorlane> <web/dist>"; exit 2; }
[ -f "$3/index.html" ] || { echo "SKIPPED: the page is not built ($3/index.html): build it before the native tree"; exit 77; }
exec bash "$here/print_test.sh" "$1" "$2" page_printing
