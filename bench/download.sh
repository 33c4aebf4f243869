#!/usr/bin/env bash
# Builds vorn-bench-download and runs it a few times offscreen, printing each run's figures and
# then one table of all runs: the wire time of a table download's two block writes against
# bytes x the pacer's interval, and the window thread's longest stall while they go out.
#
#   bench/download.sh          3 runs (each about 25 s)
#   bench/download.sh 5        5 runs
#
# VORN_BUILD_DIR=build-x builds and runs from another build folder instead of build/.
set -euo pipefail
cd "$(dirname "$0")/.."

runs=3
if [[ ${1:-} =~ ^[0-9]+$ ]]; then runs=$1 && shift; fi

build=${VORN_BUILD_DIR:-build}
[ -f "$build/build.ninja" ] || scripts/build.sh "$build" >/dev/null
cmake --build "$build" --target vorn-bench-download >/dev/null
bench="$build/bin/vorn-bench-download"

results=$(mktemp)
trap 'rm -f "$results"' EXIT
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
source bench/runs.sh
bench_runs "$runs" "$results" '^RESULT ' "$bench" "$@"

echo "== all runs (wire goal: total within 2 % of bytes x interval; stall goal: under 16 ms)"
awk -f bench/results-table.awk "$results"
