#!/usr/bin/env bash
# Builds vorn-bench-idle and runs it a few times on each platform: offscreen, and under Xvfb as
# on a desktop (xvfb is installed with apt-get when it is missing). Prints each run's figures,
# then one table of all runs: the tool's CPU time as a share of one core while it only polls
# the unit, its window shown.
#
#   bench/idle.sh                       3 runs per platform, 30 s each
#   bench/idle.sh 5 --seconds 60        5 runs of 60 s
#   bench/idle.sh 3 --monitor shown     with the monitor window open (closed: opened, then closed)
#   bench/idle.sh 3 --monitor shown-with-frame-log   the monitor and its plot, and the frame log
#
# VORN_BUILD_DIR=build-x builds and runs from another build folder instead of build/.
# VORN_IDLE_PLATFORMS="offscreen" runs on those platforms only (default: "offscreen xcb").
set -euo pipefail
cd "$(dirname "$0")/.."

runs=3
if [[ ${1:-} =~ ^[0-9]+$ ]]; then runs=$1 && shift; fi
platforms=${VORN_IDLE_PLATFORMS:-offscreen xcb}

build=${VORN_BUILD_DIR:-build}
[ -f "$build/build.ninja" ] || scripts/build.sh "$build" >/dev/null
cmake --build "$build" --target vorn-bench-idle >/dev/null
bench="$build/bin/vorn-bench-idle"

# Xvfb only when asked for and missing; as root, or through sudo.
if [[ " $platforms " == *" xcb "* ]] && ! command -v xvfb-run >/dev/null; then
    echo "== installing xvfb (for the runs under Xvfb)"
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo=sudo
    $sudo apt-get install -y xvfb xauth >/dev/null
fi

results=$(mktemp)
trap 'rm -f "$results"' EXIT
for platform in $platforms; do
    for ((run = 1; run <= runs; ++run)); do
        echo "== $platform, run $run of $runs"
        if [[ $platform == xcb ]]; then
            command=(env QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24" "$bench" "$@")
        else
            command=(env QT_QPA_PLATFORM="$platform" "$bench" "$@")
        fi
        output=$("${command[@]}" 2>/dev/null) || {
            echo "vorn-bench-idle could not run on $platform" >&2
            "${command[@]}" >&2 || true
            exit 1
        }
        grep -v '^RESULT' <<<"$output"
        grep '^RESULT ' <<<"$output" | sed "s/^RESULT /run=$run /" >>"$results"
    done
done

echo "== all runs (CPU time, user + system, as % of one core; goal: under 0.5 %)"
awk -f bench/results-table.awk "$results"
