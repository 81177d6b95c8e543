#!/usr/bin/env bash
# The host's security policy for a release built with the service roots of an example origin:
# the policy scripts/build.sh derives from --service-roots https://erp.example.test/api/ lets
# the page reach that origin (HTTPS and WebSocket) and still refuses another.
#   release_policy_test.sh GUI_SCENARIOS PROGRAM
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
lines=$(node "$here/../../scripts/service-roots.mjs" https://erp.example.test/api/) || exit 1
sources=$(printf '%s\n' "$lines" | sed -n 's/^VORLANE_CONNECT_SOURCES=//p')
for want in https://erp.example.test wss://erp.example.test; do
  case " $sources " in
    *" $want "*) ;;
    *) echo "FAILED: the derived sources lack $want: $sources"; exit 1 ;;
  esac
done
VORLANE_TEST_CONNECT_SOURCES=$sources exec "$here/run_gui_test.sh" --expect "PASS release_policy" -- "$1" release_policy "$2"
