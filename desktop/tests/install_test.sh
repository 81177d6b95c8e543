#!/usr/bin/env bash
# The installation of a built tree into a fresh prefix: the program, its desktop entry and
# its icon in each size of the hicolor theme.
#   install_test.sh BUILD_TREE PREFIX SIZE...
set -uo pipefail
tree=$1 prefix=$2
shift 2
rm -rf "$prefix"
cmake --install "$tree" --prefix "$prefix" >"$prefix.log" 2>&1 || { cat "$prefix.log"; echo "FAILED: the installation failed"; exit 1; }
missing=()
[ -x "$prefix/bin/vorlane" ] || missing+=(bin/vorlane)
[ -f "$prefix/share/applications/com.vorlane.Vorlane-erp.desktop" ] || missing+=(share/applications/com.vorlane.Vorlane-erp.desktop)
for size in "$@"; do
  icon=share/icons/hicolor/${size}x${size}/apps/com.vorlane.Vorlane-erp.png
  [ -f "$prefix/$icon" ] || missing+=("$icon")
done
((${#missing[@]} == 0)) || { echo "FAILED: not installed: ${missing[*]}"; exit 1; }
echo "PASS"
