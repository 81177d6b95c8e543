#!/usr/bin/env bash
# Times the test command as a new developer meets it: a clean clone of the committed HEAD, an
# empty compiler cache of its own, two cores (taskset -c 0,1) and two parallel jobs. Packages
# (Debian's and npm's) are installed first and timed apart, as a one-time cost; then
# `bash scripts/test.sh` runs and the wall time of each of its steps is printed, with the
# run's CPU time, the native tree's size and the test counts. A second run of the same
# command in the same clone (nothing changed) is timed as the warm run.
# Beside each step's wall time it prints how much of the given cores' time was busy, read from
# their own lines of /proc/stat (every process on them counts, Chromium's reparented children
# too, which the run's `times` misses); on a machine where only this run uses those cores that
# is the run's true CPU. Every few seconds the same counters go to a timeline (cold.timeline:
# seconds into the run, then each core's busy percent since the line before) to find where a
# core sat idle.
#   bash scripts/time-cold.sh [--cores LIST] [--keep] [--no-warm] [--build-only] [work dir]
# Uncommitted changes are not part of the clone. The work dir (default: a new one under
# /tmp) keeps the clone and the logs; --keep leaves it in place after the run. --build-only
# times the test command's build alone (`bash scripts/build.sh --for-tests`, no test suite).
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cores=0,1
keep=0
warm=1
build_only=0
work=""
while (($#)); do
  case $1 in
    --cores) cores=$2; shift 2 ;;
    --keep) keep=1; shift ;;
    --no-warm) warm=0; shift ;;
    --build-only) build_only=1; shift ;;
    -h|--help) sed -n '2,12p' "$0"; exit 0 ;;
    *) work=$1; shift ;;
  esac
done
[ -n "$work" ] || work=$(mktemp -d /tmp/vorlane-cold.XXXXXX)
mkdir -p "$work"
work=$(cd "$work" && pwd)
clone=$work/vorlane
[ -e "$clone" ] && { echo "$clone exists already: give another work dir" >&2; exit 2; }
sampler=""
cleanup() {
  [ -n "$sampler" ] && kill "$sampler" 2>/dev/null
  ((keep)) || rm -rf "$clone" "$work/ccache"
}
trap cleanup EXIT

# The given cores' numbers, one a line.
core_list=$(awk -F, '{for (i=1;i<=NF;i++) { if (split($i,r,"-")==2) for (c=r[1];c<=r[2];c++) print c; else print $i }}' <<<"$cores")
ncores=$(grep -c . <<<"$core_list")
jobs=$ncores
# Each compile job of this tree may take up to 2 GB (the devserver's and the tests' largest
# files); with less free memory the run uses fewer jobs rather than swap or be killed.
available_kb=$(awk '/^MemAvailable:/ {print $2}' /proc/meminfo)
fit=$((available_kb / (2 * 1024 * 1024)))
((fit < 1)) && fit=1
if ((fit < jobs)); then
  echo "only $((available_kb / 1024)) MB of memory free: $fit parallel job(s) instead of $jobs"
  jobs=$fit
fi

now() { date +%s.%N; }
# Each given core's busy, idle and stolen time so far, in core-seconds, a line each: busy is
# user, nice, system, irq and softirq; idle is idle and iowait; steal (time the machine's host
# gave to others while this core had work) is said apart.
hz=$(getconf CLK_TCK)
core_counts() {
  awk -v hz="$hz" -v list="$(tr '\n' ' ' <<<"$core_list")" '
    BEGIN { n = split(list, c, " "); for (i = 1; i <= n; i++) want["cpu" c[i]] = i }
    ($1 in want) { line[want[$1]] = sprintf("%.2f %.2f %.2f", ($2 + $3 + $4 + $7 + $8) / hz, ($5 + $6) / hz, $9 / hz) }
    END { for (i = 1; i <= n; i++) print line[i] }' /proc/stat
}
# The given cores together: "BUSY IDLE STEAL".
cpu_counts() { core_counts | awk '{ b += $1; i += $2; s += $3 } END { printf "%.2f %.2f %.2f\n", b, i, s }'; }
# Every few seconds: seconds since START, then each core's busy percent since the last line.
sample_cores() {
  local start=$1 out=$2
  {
    local header="seconds" c before after
    for c in $core_list; do header+=$'\t'"cpu$c%"; done
    echo "$header"
    before=$(core_counts)
    while sleep 5; do
      after=$(core_counts)
      paste -d' ' <(echo "$before") <(echo "$after") |
        awk -v at="$(seconds "$start" "$(now)")" '
          { all = ($4 - $1) + ($5 - $2) + ($6 - $3); p = p sprintf("\t%.0f", all > 0 ? 100 * ($4 - $1) / all : 0) }
          END { print at p }'
      before=$after
    done
  } >"$out" &
  sampler=$!
}
seconds() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.0f", b - a }'; }
# busy "BUSY IDLE STEAL" "BUSY IDLE STEAL": the cores' busy share between two readings.
busy() {
  awk -v a="$1" -v b="$2" 'BEGIN {
    split(a, x, " "); split(b, y, " ")
    used = y[1] - x[1]; all = used + (y[2] - x[2]) + (y[3] - x[3]); steal = y[3] - x[3]
    printf "busy %.0f of %.0f core-seconds (%.0f %%)", used, all, (all > 0 ? 100 * used / all : 0)
    if (steal >= 1) printf ", %.0f stolen", steal
  }'
}
clock() { awk -v s="$1" 'BEGIN { s = int(s + 0.5); printf "%d min %02d s", s / 60, s % 60 }'; }

echo "commit:  $(git -C "$root" rev-parse --short HEAD) ($(git -C "$root" log -1 --format=%s | cut -c1-70))"
echo "cores:   $cores ($jobs parallel jobs)"
echo "load:    $(cut -d' ' -f1-3 /proc/loadavg) (1, 5, 15 min) on $(nproc --all) cores"
echo "work:    $work"

git clone --quiet --no-hardlinks "$root" "$clone" || { echo "cloning failed" >&2; exit 1; }
export CCACHE_DIR=$work/ccache
rm -rf "$CCACHE_DIR"
mkdir -p "$CCACHE_DIR"
export VORLANE_JOBS=$jobs

start=$(now)
(cd "$clone" && taskset -c "$cores" bash scripts/install-deps.sh) >"$work/packages.log" 2>&1 \
  || { echo "installing packages failed (see $work/packages.log)" >&2; exit 1; }
echo "packages: $(clock "$(seconds "$start" "$(now)")") (excluded below)"

# Runs the test command once, stamping each "=== step" line of its output; prints the steps'
# wall times and leaves the status in $run_status.
timed_run() {
  local name=$1 log=$work/$1.log stamps=$work/$1.steps
  : >"$stamps"
  local t0 t1 c0 c1
  t0=$(now)
  c0=$(cpu_counts)
  sample_cores "$t0" "$work/$1.timeline"
  # `times` gives the CPU time of every process the run waited for; it runs in the shell itself
  # (in a command substitution or a pipe, a subshell of its own would report none).
  local command='bash scripts/test.sh'
  ((build_only)) && command='bash scripts/build.sh --for-tests && echo "Build finished."'
  (cd "$clone" && taskset -c "$cores" bash -c "$command"'; s=$?; t=$(mktemp); times >"$t"; echo "CPU $(tail -n1 "$t")"; rm -f "$t"; exit $s') 2>&1 |
    while IFS= read -r line; do
      [[ $line == "=== "* ]] && printf '%s\t%s\t%s\n' "$(now)" "$(cpu_counts)" "${line#=== }" >>"$stamps"
      printf '%s\n' "$line"
    done >"$log"
  t1=$(now)
  c1=$(cpu_counts)
  kill "$sampler" 2>/dev/null; wait "$sampler" 2>/dev/null; sampler=""
  run_status=$(grep -qE '^(All suites passed|Build finished)\.$' "$log" && echo 0 || echo 1)
  echo
  if ((run_status == 0)); then echo "$name run (passed: $(grep -E '^(All suites passed|Build finished)\.$' "$log" | tail -n1)):"
  else echo "$name run (FAILED: $(grep '^FAILED' "$log" | tail -n1)):"; fi
  local prev_t="" prev_c="" prev_name="" t c step
  while IFS=$'\t' read -r t c step; do
    [ -n "$prev_name" ] && printf '  %-28s %s  %s\n' "$prev_name" "$(clock "$(seconds "$prev_t" "$t")")" "$(busy "$prev_c" "$c")"
    prev_t=$t prev_c=$c prev_name=$step
  done <"$stamps"
  [ -n "$prev_name" ] && printf '  %-28s %s  %s\n' "$prev_name" "$(clock "$(seconds "$prev_t" "$t1")")" "$(busy "$prev_c" "$c1")"
  printf '  %-28s %s  %s (CPU counted by the run: user %s, system %s)\n' "total" "$(clock "$(seconds "$t0" "$t1")")" \
    "$(busy "$c0" "$c1")" $(grep '^CPU ' "$log" | tail -n1 | cut -d' ' -f2-3)
}

counts() {
  local log=$work/$1.log
  local ctest vitest e2e
  # CTest may print more than one summary (a run split by label): their counts are added.
  ctest=$(grep -Eo 'tests passed, [0-9]+ tests failed out of [0-9]+' "$log" |
    awk '{failed += $3; all += $NF; n++} END { if (n) printf "tests passed, %d tests failed out of %d%s", failed, all, (n > 1 ? " (in " n " runs)" : "") }')
  # Both Vitest runs print a "Tests" summary: each is taken from its own step of the output.
  # Vitest colours its summary even into a file: the colours are taken out before matching.
  summary() {
    sed 's/\x1b\[[0-9;]*m//g' "$log" | awk -v step="$1" '/^=== / { inside = ($0 ~ "^=== " step) } inside && /^ +Tests +/ { sub(/^ */, ""); print; exit }'
  }
  vitest=$(summary Vitest)
  e2e=$(summary 'end to end')
  echo "  CTest: ${ctest:-?}"
  echo "  Vitest: ${vitest:-?}"
  echo "  end to end: ${e2e:-?}"
  # A suite not run again (nothing it reads changed) names the pass it took, with its counts.
  grep -E '^[A-Za-z ()]+: not run, nothing it reads changed' "$log" | sed 's/^/  reused: /'
}

timed_run cold
cold_status=$run_status
counts cold
[ -d "$clone/build" ] && echo "  native tree: $(du -sh "$clone/build" | cut -f1)"
for tree in build-wasm build-wasm-test; do
  [ -d "$clone/$tree" ] && echo "  WebAssembly tree $tree: $(du -sh "$clone/$tree" | cut -f1)"
done
echo "  compiler cache: $(du -sh "$CCACHE_DIR" | cut -f1)"

warm_status=0
if ((warm)); then
  timed_run warm
  warm_status=$run_status
  counts warm
  rebuilt=$(grep -E '^\[[0-9]+/[0-9]+\] ' "$work/warm.log" | grep -vc 'Re-checking globbed directories')
  echo "  build steps run: $rebuilt"
fi
echo
echo "logs: $work/{packages,cold,warm}.log; timelines: $work/{cold,warm}.timeline"
((cold_status == 0 && warm_status == 0))
