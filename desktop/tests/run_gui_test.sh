#!/usr/bin/env bash
# Runs a GUI program under a display: the current one, or a fresh Xvfb (xvfb-run -a), in a
# D-Bus session of its own when dbus-run-session exists, with fresh XDG data and config
# folders. Exits 77 (reported by CTest as skipped) when there is no way to get a display.
#
#   run_gui_test.sh [--expect TEXT]... -- program args...
set -uo pipefail
expects=()
while [ $# -gt 0 ]; do
  case "$1" in
    --expect) expects+=("$2"); shift 2 ;;
    --) shift; break ;;
    *) echo "run_gui_test.sh: unknown option $1" >&2; exit 2 ;;
  esac
done

wrap=()
if [ -z "${DISPLAY:-}" ]; then
  if ! command -v xvfb-run >/dev/null; then
    echo "SKIPPED: no DISPLAY and no xvfb-run: this GUI test needs an X display (install xvfb)"
    exit 77
  fi
  wrap+=(xvfb-run -a -s "-screen 0 1920x1200x24")
fi
if command -v dbus-run-session >/dev/null; then
  wrap+=(dbus-run-session --)
fi

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export XDG_DATA_HOME="$scratch/data" XDG_CONFIG_HOME="$scratch/config" XDG_CACHE_HOME="$scratch/cache"
export XDG_RUNTIME_DIR="$scratch/run"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
export LIBGL_ALWAYS_SOFTWARE=1 WEBKIT_DISABLE_COMPOSITING_MODE=1

"${wrap[@]}" "$@" >"$scratch/out" 2>"$scratch/err"
rc=$?
cat "$scratch/out"
grep -v -e 'libEGL warning' -e 'MESA' "$scratch/err" >&2 || true
if [ $rc -ne 0 ]; then
  echo "FAILED: exit code $rc"
  exit 1
fi
for e in "${expects[@]}"; do
  if ! grep -qF -- "$e" "$scratch/out"; then
    echo "FAILED: the output lacks \"$e\""
    exit 1
  fi
done
exit 0
