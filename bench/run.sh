#!/usr/bin/env bash
# Builds the tool (scripts/build.sh, into build/) and runs the window-stall benchmark a few
# times, printing each run's figures and then one table of all runs.
#
#   bench/run.sh                 3 runs
#   bench/run.sh 5 --update-now  5 runs, the ratio written with "Update Now"
#   bench/run.sh 5 --windows-open  the monitor with its position plot and the frame log open
#
# VORN_BUILD_DIR=build-x builds and runs from another build folder instead.
set -euo pipefail
cd "$(dirname "$0")/.."

runs=3
if [[ $# -gt 0 && $1 =~ ^[0-9]+$ ]]; then
    runs=$1
    shift
fi

build=${VORN_BUILD_DIR:-build}
if [[ $build == build ]]; then
    scripts/build.sh >/dev/null
else
    [ -f "$build/build.ninja" ] || cmake -S . -B "$build" -G Ninja -DBUILD_TESTING=ON >/dev/null
    cmake --build "$build" --target vorn-bench-stall >/dev/null
fi
bench="$build/bin/vorn-bench-stall"

results=$(mktemp)
trap 'rm -f "$results"' EXIT
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
source bench/runs.sh
bench_runs "$runs" "$results" '^RESULT phase=' "$bench" "$@"

echo "== all runs (stalls of the window thread in ms; wire gaps as vorn-sim measured them)"
awk '
    function field(name,   i, kv) {
        for (i = 1; i <= NF; ++i) {
            split($i, kv, "=")
            if (kv[1] == name) return kv[2]
        }
        return "-"
    }
    BEGIN {
        printf "%-4s %-20s %8s %11s %8s %7s %11s %14s %10s\n", "run", "phase", "samples",
               "longest_ms", "p99_ms", "frames", "min_gap_ms", "median_gap_ms", "violations"
    }
    {
        printf "%-4s %-20s %8s %11s %8s %7s %11s %14s %10s\n", field("run"), field("phase"),
               field("samples"), field("longest_ms"), field("p99_ms"), field("wire_frames"),
               field("wire_min_gap_ms"), field("wire_median_gap_ms"), field("violations")
    }' "$results"
