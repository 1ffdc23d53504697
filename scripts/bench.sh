#!/usr/bin/env bash
# Measures the program on this machine:
#  1. the benchmark table (bench/): the calculations of one eye, the numeric field, the
#     fluorescein picture's model with its map, and the first-fit page recomputing after a
#     field is left (offscreen); 9 runs each;
#  2. the window's start beside a bare Qt main window with nine empty tabs, both built
#     alike (preset bench, build/) and started alternately under Xvfb: the median time from
#     launch to the mapped window and to its first painted frame, the processor time
#     and peak memory until half a second after that frame, and the ratios.
#
#   scripts/bench.sh [RUNS]    RUNS starts of each window, at least 9 (default 21)
#
# The goals are judged by the fastest run's CPU time: on a machine shared with other work
# the wall time also counts the waits for a core, and even the CPU time of a run grows
# while another process shares the core's caches.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
source scripts/preset.sh

runs=${1:-21}
if ! [[ $runs =~ ^[0-9]+$ ]] || ((runs < 9)); then
  echo "Aufruf: scripts/bench.sh [RUNS]   (RUNS: at least 9 starts of each window)" >&2
  exit 2
fi
export LC_ALL=C  # the numbers below are read and written by awk

configure bench
cmake --build --preset bench

# Per benchmark one row: name, median time and CPU time, fastest CPU time (each with its unit).
statistics() {
  "$@" --benchmark_repetitions=9 --benchmark_report_aggregates_only=true 2>/dev/null |
    awk '$1 ~ /_median$/ { sub(/_median$/, "", $1); median[$1] = $2 " " $3 " " $4 " " $5; order[++n] = $1 }
         $1 ~ /_min$/ { sub(/_min$/, "", $1); fastest[$1] = $4 " " $5 }
         END { for (i = 1; i <= n; ++i) print order[i], median[order[i]], fastest[order[i]] }'
}

echo
echo "== Benchmarks (9 runs each: median, and the fastest run's CPU time, which the goals judge)"
{
  statistics build/bench/quon_engine_bench
  statistics build/bench/quon_tear_layer_bench
  QT_QPA_PLATFORM=offscreen statistics build/bench/quon_page_bench
} | awk '
  BEGIN {
    goal["BM_FirstFitProposal"] = 1000; goal["BM_RefitCalculation"] = 1000
    goal["BM_FirstFitPageLeave"] = 2000000; goal["BM_TearLayerMapAndProfiles"] = 2000000
    scale["ns"] = 1; scale["us"] = 1000; scale["ms"] = 1000000
    printf "%-30s %13s %13s %13s   %s\n", "benchmark", "median time", "median CPU", "fastest CPU", "goal"
  }
  {
    verdict = ""
    if ($1 in goal) {
      cpu = $6 * scale[$7]
      limit = goal[$1] >= 1000000 ? sprintf("%g ms", goal[$1] / 1000000) : sprintf("%g us", goal[$1] / 1000)
      verdict = (cpu < goal[$1] ? "under " : "ABOVE ") limit
    }
    printf "%-30s %10s %-2s %10s %-2s %10s %-2s   %s\n", $1, $2, $3, $4, $5, $6, $7, verdict
  }'

echo
echo "== Window start under Xvfb ($runs starts each, alternating)"
display=""
for n in $(seq 90 140); do
  if [[ ! -e /tmp/.X11-unix/X$n && ! -e /tmp/.X$n-lock ]]; then display=$n; break; fi
done
[[ -n $display ]] || { echo "no free X display number" >&2; exit 1; }
Xvfb ":$display" -screen 0 1280x1024x24 -br -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
work=$(mktemp -d)
trap 'kill "$xvfb" 2>/dev/null || true; rm -rf "$work"' EXIT
for _ in $(seq 50); do [[ -e /tmp/.X11-unix/X$display ]] && break; sleep 0.1; done

# Both start from an empty folder (no information material), with the same environment.
mkdir -m 700 "$work/runtime"
watcher=$PWD/build/bench/start-watch
program=$PWD/build/gui/app/quon
bare=$PWD/build/bench/quon_bare_window
timed_start() {
  (cd "$work" && env -u QT_QPA_PLATFORM DISPLAY=":$display" XDG_RUNTIME_DIR="$work/runtime" \
    LANG=de_DE.UTF-8 "$watcher" "$@" 2>/dev/null)
}
timed_start "$program" >/dev/null && timed_start "$bare" >/dev/null  # warm the file cache, not counted
for _ in $(seq "$runs"); do
  echo "quon $(timed_start "$program")" >>"$work/runs"
  echo "bare $(timed_start "$bare")" >>"$work/runs"
done

awk '
  function median(list,   n, a, i, j, t) {
    n = split(list, a, " ")
    for (i = 2; i <= n; ++i) for (j = i; j > 1 && a[j - 1] > a[j]; --j) { t = a[j]; a[j] = a[j - 1]; a[j - 1] = t }
    return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
  }
  {
    for (f = 2; f <= NF; ++f) { split($f, kv, "="); values[$1, kv[1]] = values[$1, kv[1]] " " kv[2] }
    count[$1]++
  }
  END {
    if (count["quon"] < 1 || count["bare"] < 1) { print "no start was measured"; exit 1 }
    for (w in count) {
      map[w] = median(values[w, "map_ms"]); paint[w] = median(values[w, "paint_ms"])
      cpu[w] = median(values[w, "cpu_ms"]); rss[w] = median(values[w, "maxrss_kb"]) / 1024
    }
    printf "%-34s %14s %15s %13s %10s\n", "window (median)", "launch to map", "to first frame", "CPU time", "peak RSS"
    printf "%-34s %11.1f ms %12.1f ms %10.1f ms %7.1f MB\n", "quon", map["quon"], paint["quon"], cpu["quon"], rss["quon"]
    printf "%-34s %11.1f ms %12.1f ms %10.1f ms %7.1f MB\n", "bare QMainWindow, nine empty tabs", map["bare"], paint["bare"], cpu["bare"], rss["bare"]
    r = map["quon"] / map["bare"]; rp = paint["quon"] / paint["bare"]; rc = cpu["quon"] / cpu["bare"]; rr = rss["quon"] / rss["bare"]
    printf "%-34s %14.2f %15.2f %13.2f %10.2f\n", "ratio", r, rp, rc, rr
    printf "start ratio %.2f: %s 1.25; memory ratio %.2f: %s 1.5\n", r, r <= 1.25 ? "within" : "ABOVE", rr, rr <= 1.5 ? "within" : "ABOVE"
  }' "$work/runs"
