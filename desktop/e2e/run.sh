#!/usr/bin/env bash
# Runs the desktop end-to-end suite (desktop.e2e.test.mjs, host-window.e2e.test.mjs,
# session.e2e.test.mjs) with Node's test runner: under the current display or a fresh Xvfb,
# in a D-Bus session of its own
# (the accessibility bus the window steps read the toolkit's widgets through starts in it),
# with the CUPS PDF queues set up when they can be. Screenshots and every process's log go to VORLANE_DESKTOP_E2E_OUT
# (build/desktop-e2e by default), emptied first and kept after the run.
# Exits 77 (a skip for CTest) without WebKitWebDriver, a display or the built host and page.
#   run.sh [<vorlane> <vorlane-devserver> <built page>]
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
export VORLANE_DESKTOP_E2E_HOST=${1:-$root/build/bin/vorlane}
export VORLANE_DESKTOP_E2E_DEVSERVER=${2:-$root/build/bin/vorlane-devserver}
export VORLANE_WEB_DIST=${3:-${VORLANE_WEB_DIST:-$root/web/dist-test}}
skip() { echo "SKIPPED: $*"; exit 77; }
command -v WebKitWebDriver >/dev/null || skip "WebKitWebDriver not found (install webkit2gtk-driver)"
command -v node >/dev/null || skip "node not found"
[ -x "$VORLANE_DESKTOP_E2E_HOST" ] || skip "no desktop host at $VORLANE_DESKTOP_E2E_HOST"
[ -f "$VORLANE_WEB_DIST/index.html" ] || skip "the page is not built ($VORLANE_WEB_DIST/index.html)"
[ -d "$root/web/node_modules/selenium-webdriver" ] || skip "selenium-webdriver is not installed (scripts/install-deps.sh)"

out=${VORLANE_DESKTOP_E2E_OUT:-$root/build/desktop-e2e}
rm -rf "$out"
mkdir -p "$out"
export VORLANE_DESKTOP_E2E_OUT=$out
# The print step's queues; without them that step says why it is skipped.
bash "$root/desktop/tests/cups_setup.sh" >"$out/cups.txt" 2>&1
export VORLANE_DESKTOP_E2E_CUPS=$?

wrap=()
if [ -z "${DISPLAY:-}" ]; then
  command -v xvfb-run >/dev/null || skip "no DISPLAY and no xvfb-run"
  wrap+=(xvfb-run -a -s "-screen 0 1920x1200x24")
fi
command -v dbus-run-session >/dev/null && wrap+=(dbus-run-session --)
export LIBGL_ALWAYS_SOFTWARE=1

run_suite() {
  local started rc
  started=$(date +%s)
  "${wrap[@]}" node --test --test-reporter=spec --test-concurrency=1 "$here/desktop.e2e.test.mjs" "$here/host-window.e2e.test.mjs" "$here/session.e2e.test.mjs" 2>&1 | grep -v -e 'libEGL warning' -e 'MESA'
  rc=${PIPESTATUS[0]}
  echo "desktop suite: $(($(date +%s) - started)) s of wall time"
  return "$rc"
}
run_suite
rc=$?
# The real host under a virtual display is driven through WebDriver's pointer and keyboard
# actions, and a step of the day has been seen to miss once in a few runs on a loaded
# machine (a cell of the quotation's line table not found) and pass the next time. The suite
# runs once more then, its first run's screenshots and logs kept beside, and says so: a step
# that fails twice fails the suite.
if ((rc != 0)); then
  rm -rf "$out.first-run"
  mv "$out" "$out.first-run"
  mkdir -p "$out"
  cp "$out.first-run/cups.txt" "$out/" 2>/dev/null
  echo "desktop suite: the first run failed (its screenshots and logs: $out.first-run); running it again"
  run_suite
  rc=$?
  ((rc == 0)) && echo "desktop suite: passed on its second run; the first run's failure is kept in $out.first-run"
fi
((rc == 0)) || echo "screenshots and logs of the failed run: $out"
exit "$rc"
