#!/usr/bin/env bash
# Runs the product on this machine: builds what changed, starts the local demo server with
# demo data (it also serves the page), then opens the desktop host on it. Without a display
# it keeps serving the page and prints the address to open in a browser.
#   bash scripts/run.sh [--for-tests] [host arguments...]
# --for-tests runs the tree the test command builds (web/dist-test and the host that embeds
# it) instead of the optimised one; the other arguments go to the host (vorlane --help).
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
build=(bash scripts/build.sh)
page=web/dist
if [ "${1:-}" = --for-tests ]; then
  build+=(--for-tests)
  page=web/dist-test
  shift
fi
port=${VORLANE_PORT:-8710}
# A second run command while one runs: the port answers already. Said before anything is built
# or started (the devserver checks it too, before it opens its database, for a start that
# races this one).
if (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
  echo "run.sh: port $port is taken: Vorlane2 is already running (or another program uses the port; set VORLANE_PORT to choose another). Nothing was changed." >&2
  exit 1
fi
"${build[@]}" || exit 1

data_dir=${XDG_DATA_HOME:-$HOME/.local/share}/vorlane-devserver
mkdir -p "$data_dir"
server=(build/bin/vorlane-devserver --port "$port" --db "$data_dir/demo.sqlite" --demo small --static "$page")

echo "Demo sign-in names: claire.martin (no two-factor), julien.bernard (two-factor), admin (Admin),"
echo "superadmin (SuperAdmin, two customers). Their passwords are generated at each start and shown"
echo "by the devserver below, or written to $data_dir/demo-passwords.txt when its output is not a"
echo "terminal (set VORLANE_DEV_DEMO_PASSWORD to choose one for all)."
"${server[@]}" &
server_pid=$!
trap 'kill "$server_pid" 2>/dev/null; wait "$server_pid" 2>/dev/null' EXIT INT TERM

# A devserver that stops at once (its port taken: the run command is already running) leaves
# the running one alone, and so does this command: no second window is asked for.
for _ in $(seq 1 50); do
  if ! kill -0 "$server_pid" 2>/dev/null; then
    wait "$server_pid"
    status=$?
    trap - EXIT INT TERM
    if ((status == 3)); then
      echo "run.sh: port $port is taken: Vorlane2 is already running (or another program uses the port; set VORLANE_PORT to choose another). Nothing was changed." >&2
    else
      echo "run.sh: the devserver stopped at its start (status $status)" >&2
    fi
    exit 1
  fi
  curl -fs "http://127.0.0.1:$port/health" >/dev/null 2>&1 && break
  sleep 0.2
done

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ -x build/bin/vorlane ]; then
  VORLANE_BUSINESS_API_URL="http://127.0.0.1:$port/api/" build/bin/vorlane "$@"
else
  echo "No display: open http://127.0.0.1:$port/ in a browser (Ctrl+C stops the server)."
  wait "$server_pid"
fi
