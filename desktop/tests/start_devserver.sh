# Sourced by the GUI tests that sign in on the built page: starts a devserver (demo accounts
# with a password made for this run) on a free port, stops it when the test's shell exits,
# and exports what the scenarios read: the service roots, the user and the password.
# Expects `work` (a scratch folder the caller removes) and the devserver's path as $1.
password=$(od -An -N12 -tx1 /dev/urandom | tr -d ' \n')
VORLANE_DEV_DEMO_PASSWORD="$password" "$1" --port 0 --db :memory: --demo none --threads 2 \
  >"$work/server.out" 2>"$work/server.err" &
server=$!
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; rm -rf "$work"' EXIT
port=
for _ in $(seq 1 200); do
  port=$(sed -n 's|^listening on http://127\.0\.0\.1:\([0-9]*\)$|\1|p' "$work/server.out")
  [ -n "$port" ] && break
  kill -0 "$server" 2>/dev/null || break
  sleep 0.05
done
[ -n "$port" ] || { echo "FAILED: the devserver did not start"; cat "$work/server.err"; exit 1; }
export VORLANE_TEST_SERVICE_ROOTS="{\"businessApiUrl\": \"http://127.0.0.1:$port/api/\", \"authApiUrl\": \"http://127.0.0.1:$port/auth/\"}"
export VORLANE_TEST_SIGN_IN_USER=claire.martin VORLANE_TEST_SIGN_IN_PASSWORD="$password"
