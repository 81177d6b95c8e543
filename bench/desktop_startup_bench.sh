#!/usr/bin/env bash
# Start-up of the desktop host beside its floor, a bare WebKitGTK window, and Debian's
# Chromium in app mode, on the same built page: time from process start to the page's first
# contentful paint, and the resident memory of all the processes of each with its one window,
# once that window has painted and settled.
#
#   bench/desktop_startup_bench.sh [--runs N] [--vorlane PATH] [--dist DIR] [--settle S]
#
# The host (VORLANE_SMOKE_TEST=first-paint) serves the page embedded at its build and prints
# when the page painted. The bare window (desktop_startup_bare.c, compiled here against the
# same GTK and WebKitGTK packages) is one WebKitWebView opening the same build output
# (web/dist) through the host's scheme, and prints its paint the same way. Chromium
# (`chromium --app=...`, a fresh profile each run) is given that build output from a loopback
# HTTP server and its paint is read over the DevTools protocol. All run under one Xvfb
# display and one D-Bus session, with software rendering, one fresh profile / data folder per
# run, turn about, after one warm-up run each. Prints each run, then the medians and the
# host's ratios to the bare window. Memory: RSS summed over the process tree (shared pages
# count once per process) and PSS summed (shared pages divided among the processes).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=7
vorlane="$root/build/bin/vorlane"
dist="$root/web/dist"
settle=3
while [ $# -gt 0 ]; do
  case "$1" in
    --runs) runs=$2; shift 2 ;;
    --vorlane) vorlane=$(realpath "$2"); shift 2 ;;
    --dist) dist=$(realpath "$2"); shift 2 ;;
    --settle) settle=$2; shift 2 ;;
    *) echo "usage: $0 [--runs N] [--vorlane PATH] [--dist DIR] [--settle S]" >&2; exit 2 ;;
  esac
done
[ -x "$vorlane" ] || { echo "no desktop host at $vorlane (build it, or pass --vorlane)" >&2; exit 1; }
[ -f "$dist/index.html" ] || { echo "no built page in $dist (run scripts/build.sh)" >&2; exit 1; }
command -v chromium >/dev/null || { echo "chromium is not installed" >&2; exit 1; }
pkg-config --exists gtk+-3.0 webkit2gtk-4.1 || { echo "the GTK and WebKitGTK development packages are not installed" >&2; exit 1; }

# One display and one session bus for the whole comparison.
if [ -z "${VORLANE_BENCH_INNER:-}" ]; then
  export VORLANE_BENCH_INNER=1
  wrap=()
  if [ -z "${DISPLAY:-}" ]; then
    command -v xvfb-run >/dev/null || { echo "no DISPLAY and no xvfb-run" >&2; exit 1; }
    wrap+=(xvfb-run -a -s "-screen 0 1920x1200x24")
  fi
  command -v dbus-run-session >/dev/null && wrap+=(dbus-run-session --)
  exec "${wrap[@]}" bash "$0" --runs "$runs" --vorlane "$vorlane" --dist "$dist" --settle "$settle"
fi

export LIBGL_ALWAYS_SOFTWARE=1 WEBKIT_DISABLE_COMPOSITING_MODE=1
scratch=$(mktemp -d)
server_pid=
cleanup() {
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null
  rm -rf "$scratch"
}
trap cleanup EXIT

bare="$scratch/desktop_startup_bare"
# shellcheck disable=SC2046  # pkg-config's flags are separate words
cc -O2 -o "$bare" "$root/bench/desktop_startup_bare.c" $(pkg-config --cflags --libs gtk+-3.0 webkit2gtk-4.1)

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# The pid and every descendant of it.
tree() {
  ps -e -o pid=,ppid= | awk -v root="$1" '
    { parent[$1] = $2 }
    END {
      out = root; seen[root] = 1; grew = 1
      while (grew) {
        grew = 0
        for (p in parent) if (!(p in seen) && (parent[p] in seen)) { seen[p] = 1; out = out " " p; grew = 1 }
      }
      print out
    }'
}

# "<rss kB> <pss kB> <processes>" of a process tree.
memory() {
  local rss=0 pss=0 n=0 pid r p
  for pid in $(tree "$1"); do
    r=$(awk '/^VmRSS:/ { print $2 }' "/proc/$pid/status" 2>/dev/null) || continue
    p=$(awk '/^Pss:/ { print $2 }' "/proc/$pid/smaps_rollup" 2>/dev/null) || p=0
    [ -n "$r" ] || continue
    rss=$((rss + r)) pss=$((pss + ${p:-0})) n=$((n + 1))
  done
  echo "$rss $pss $n"
}

stop_tree() {
  local pids
  pids=$(tree "$1")
  kill $pids 2>/dev/null || true
  for _ in $(seq 1 50); do
    kill -0 "$1" 2>/dev/null || break
    sleep 0.1
  done
  kill -9 $(tree "$1") 2>/dev/null || true
  wait "$1" 2>/dev/null || true
}

# Waits for the probe's line in a file; prints the paint time in epoch ms.
await_paint() {
  local file=$1 pid=$2
  for _ in $(seq 1 1200); do
    if grep -q '^first paint epoch ms: ' "$file" 2>/dev/null; then
      sed -n 's/^first paint epoch ms: //p' "$file" | head -n1
      return 0
    fi
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.05
  done
  return 1
}

# A free loopback port, and the page served on it as Chromium sees a site.
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
python3 -m http.server "$port" --bind 127.0.0.1 --directory "$dist" >/dev/null 2>&1 &
server_pid=$!
url="http://127.0.0.1:$port/"
for _ in $(seq 1 100); do
  curl -fsS -o /dev/null "$url" 2>/dev/null && break
  sleep 0.05
done

chromium_flags=(--no-first-run --no-default-browser-check --password-store=basic --window-size=1600,1000
                --remote-debugging-port=0)
[ "$(id -u)" -eq 0 ] && chromium_flags+=(--no-sandbox)  # Chromium refuses to run as root otherwise

# One run of a program that prints its own paint, in fresh data folders:
# prints "<ms to first paint> <rss kB> <pss kB> <processes>".
run_probed() {
  local dir=$1 name=$2
  shift 2
  mkdir -p "$dir/run" && chmod 700 "$dir/run"
  local start pid paint
  start=$(now_ms)
  echo "$start" >"$dir/start"
  XDG_DATA_HOME="$dir/data" XDG_CONFIG_HOME="$dir/config" XDG_CACHE_HOME="$dir/cache" XDG_RUNTIME_DIR="$dir/run" \
    VORLANE_SMOKE_TEST=first-paint "$@" >"$dir/out" 2>"$dir/err" &
  pid=$!
  if ! paint=$(await_paint "$dir/out" "$pid"); then
    stop_tree "$pid"
    echo "$name never painted:" >&2
    tail -n 20 "$dir/err" >&2
    return 1
  fi
  sleep "$settle"
  local mem
  mem=$(memory "$pid")
  stop_tree "$pid"
  awk -v p="$paint" -v s="$start" -v m="$mem" 'BEGIN { printf "%.0f %s\n", p - s, m }'
}

run_vorlane() { run_probed "$scratch/v$1" "the desktop host" "$vorlane"; }
run_bare() { run_probed "$scratch/b$1" "the bare WebKitGTK window" "$bare" "$dist"; }

run_chromium() {
  local dir="$scratch/c$1"
  mkdir -p "$dir/profile"
  local start pid probe paint
  start=$(now_ms)
  chromium "${chromium_flags[@]}" --user-data-dir="$dir/profile" --app="$url" >"$dir/out" 2>"$dir/err" &
  pid=$!
  node --experimental-websocket --no-warnings "$root/bench/desktop_startup_cdp.mjs" "$dir/profile" "$url" 60 >"$dir/probe" 2>&1 &
  probe=$!
  if ! wait "$probe" || ! paint=$(await_paint "$dir/probe" "$pid"); then
    stop_tree "$pid"
    echo "Chromium never painted:" >&2
    cat "$dir/probe" >&2
    tail -n 20 "$dir/err" >&2
    return 1
  fi
  sleep "$settle"
  local mem
  mem=$(memory "$pid")
  stop_tree "$pid"
  awk -v p="$paint" -v s="$start" -v m="$mem" 'BEGIN { printf "%.0f %s\n", p - s, m }'
}

median() { sort -n | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else printf "%.0f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

echo "desktop host: $vorlane"
echo "chromium:     $(chromium --version 2>/dev/null)"
echo "bare window:  bench/desktop_startup_bare.c on $(pkg-config --modversion webkit2gtk-4.1) (WebKitGTK), $(pkg-config --modversion gtk+-3.0) (GTK)"
echo "page:         $dist (the host serves the page embedded at its build: build it from the same folder)"
echo "runs: $runs each (after one warm-up), settle ${settle}s before reading memory, load $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) CPUs"
candidates=(vorlane bare chromium)
for who in "${candidates[@]}"; do
  "run_$who" warm >/dev/null
  : >"$scratch/$who.txt"
done
printf '%-10s %4s %10s %10s %10s %6s\n' "" run "paint ms" "RSS MiB" "PSS MiB" procs
for i in $(seq 1 "$runs"); do
  for who in "${candidates[@]}"; do
    line=$("run_$who" "$i")
    echo "$line" >>"$scratch/$who.txt"
    read -r ms rss pss n <<<"$line"
    awk -v w="$who" -v i="$i" -v ms="$ms" -v r="$rss" -v p="$pss" -v n="$n" \
      'BEGIN { printf "%-10s %4d %10d %10.1f %10.1f %6d\n", w, i, ms, r / 1024, p / 1024, n }'
  done
done
echo
printf '%-10s %14s %12s %12s\n' median "first paint ms" "RSS MiB" "PSS MiB"
for who in "${candidates[@]}"; do
  ms=$(cut -d' ' -f1 "$scratch/$who.txt" | median)
  rss=$(cut -d' ' -f2 "$scratch/$who.txt" | median)
  pss=$(cut -d' ' -f3 "$scratch/$who.txt" | median)
  awk -v w="$who" -v ms="$ms" -v r="$rss" -v p="$pss" 'BEGIN { printf "%-10s %14d %12.1f %12.1f\n", w, ms, r / 1024, p / 1024 }'
done
echo
# The host against its floor, from the medians above.
paste <(cut -d' ' -f1 "$scratch/vorlane.txt" | median) <(cut -d' ' -f1 "$scratch/bare.txt" | median) \
      <(cut -d' ' -f3 "$scratch/vorlane.txt" | median) <(cut -d' ' -f3 "$scratch/bare.txt" | median) \
      <(cut -d' ' -f1 "$scratch/chromium.txt" | median) |
  awk '{ printf "host / bare window: first paint %.2fx, PSS %.2fx; host / chromium: first paint %.2fx\n", $1 / $2, $3 / $4, $1 / $5 }'

# The host's own start, step by step (its marks, milliseconds after the process was started,
# medians over the runs), and the page's files served through its scheme before the paint:
# how many, their bytes, and the time spent decompressing them on the window's thread.
for i in $(seq 1 "$runs"); do
  awk -v s="$(cat "$scratch/v$i/start")" '
    /^startup served ms: / { if (!painted) { n++; bytes += $5; ms += $4 } next }
    /^startup [a-z-]+ epoch ms: / { printf "%s %.1f\n", $2, $5 - s; next }
    /^first paint epoch ms: / { printf "paint %.1f\n", $5 - s; painted = 1 }
    END { if (n) printf "files %d\nKiB %.0f\nserving %.1f\n", n, bytes / 1024, ms }' "$scratch/v$i/out"
done >"$scratch/marks.txt"
echo "the host's start (median over the runs, ms after the process started; the files served before the paint):"
for step in main context registered activate window set-up paint files KiB serving; do
  values=$(awk -v k="$step" '$1 == k { print $2 }' "$scratch/marks.txt")
  [ -n "$values" ] && printf '  %-12s %8s\n' "$step" "$(echo "$values" | median)"
done
echo "load at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
