#!/usr/bin/env bash
# Times end-to-end files against their version at another revision, alternated in one run:
#   bash scripts/e2e-ab.sh REV ROUNDS NAME...   (NAME: e2e/NAME.e2e.test.ts, e.g. board)
# Each round runs every file at REV (copied beside it as NAME_atRev.e2e.test.ts, removed at the
# end) and as it stands, one after the other, one worker, and prints each file's test time
# (Vitest's own figure: the file's tests, not its set-up) and its wall time with the load, so
# that a change of waits is judged on the same machine at the same moment.
# VORLANE_E2E_WORKERS and taskset are left to the caller (e.g. taskset -c 6,7 bash ...).
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
rev=${1:?revision}
rounds=${2:?rounds}
shift 2
cd "$root/web"
copies=()
cleanup() { rm -f "${copies[@]}"; }
trap cleanup EXIT
for name in "$@"; do
  copy="e2e/${name}_atRev.e2e.test.ts"
  git show "$rev:web/e2e/$name.e2e.test.ts" > "$copy" || exit 1
  copies+=("$copy")
done
out=$(mktemp -d)
for ((round = 1; round <= rounds; round++)); do
  for name in "$@"; do
    for variant in "${name}_atRev" "$name"; do
      start=$(date +%s.%N)
      npx vitest run -c vitest.e2e.config.ts "e2e/$variant.e2e.test.ts" --reporter=json --outputFile="$out/r.json" >"$out/log" 2>&1
      rc=$?
      wall=$(echo "$(date +%s.%N) - $start" | bc)
      node -e '
        const r = require(process.argv[1]);
        const f = r.testResults[0] ?? {};
        const tests = (f.assertionResults ?? []).reduce((s, t) => s + (t.duration ?? 0), 0);
        const passed = (f.assertionResults ?? []).filter((t) => t.status === "passed").length;
        const skipped = (f.assertionResults ?? []).filter((t) => t.status === "skipped" || t.status === "pending").length;
        console.log(`round ${process.argv[2]}  ${process.argv[3].padEnd(28)} tests ${(tests / 1000).toFixed(1)} s  wall ${Number(process.argv[4]).toFixed(1)} s  passed ${passed}/${(f.assertionResults ?? []).length} (${skipped} skipped)  exit ${process.argv[5]}  load ${require("fs").readFileSync("/proc/loadavg", "utf8").split(" ")[0]}`);
        // A failed run names its failed tests (or its failed set-up) and the first line of why.
        for (const t of f.assertionResults ?? []) if (t.status === "failed") console.log(`    failed: ${t.fullName}: ${String(t.failureMessages?.[0] ?? "").split("\n")[0].slice(0, 300)}`);
        if (f.status === "failed" && f.message) console.log(`    file failed: ${String(f.message).split("\n")[0].slice(0, 300)}`);
      ' "$out/r.json" "$round" "$variant" "$wall" "$rc" || { echo "round $round $variant: no report (exit $rc)"; tail -20 "$out/log"; }
    done
  done
done
rm -rf "$out"
