#!/usr/bin/env bash
# The vault over two runs of the shell on one data folder: the first remembers credentials
# (and reads them from a second window), the second reads them back after the restart. The
# salt file must come through the second run unchanged.
#
#   vault_test.sh <desktop_gui_tests> <vorlane>
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export VORLANE_TEST_DATA_HOME="$scratch/data" VORLANE_TEST_CONFIG_HOME="$scratch/config"
salt="$scratch/data/com.vorlane.Vorlane-erp/salt.txt"

bash "$here/run_gui_test.sh" --expect "PASS vault_first" -- "$1" vault_first "$2"
rc=$?
[ $rc -eq 0 ] || exit $rc
[ -s "$salt" ] || { echo "FAILED: no salt file after the first run"; exit 1; }
before=$(sha256sum <"$salt")
bash "$here/run_gui_test.sh" --expect "PASS vault_second" -- "$1" vault_second "$2"
rc=$?
[ $rc -eq 0 ] || exit $rc
[ "$(sha256sum <"$salt")" = "$before" ] || { echo "FAILED: the salt file changed between the runs"; exit 1; }
echo "PASS vault over two runs"
