#!/usr/bin/env bash
# Builds vorn-bench-idle and runs it a few times on each platform, offscreen and under Xvfb as on
# a desktop (xvfb is installed with apt-get when it is missing), on a quiet machine and on a
# loaded one. Prints each run's figures, then one table of all runs and the medians per platform
# and mode: the tool's CPU time as a share of one core while it only polls the unit, its window
# shown, and under Xvfb the X server's beside it (its /proc/PID/stat user + system time over the
# same span; the repaints the tool asks for cost there too).
#
#   bench/idle.sh                       3 runs per platform and mode, 30 s each
#   bench/idle.sh 5 --seconds 60        5 runs of 60 s
#   bench/idle.sh 3 --monitor shown     with the monitor window open (closed: opened, then closed)
#   bench/idle.sh 3 --monitor shown-with-frame-log   the monitor and its plot, and the frame log
#
# Loaded: as many busy loops as the machine has cores (`nproc` x `yes >/dev/null`) run beside the
# tool, and are ended after each run. On the 15-core machine of docs/benchmarks.md the same idle
# tool is charged about 50 % more CPU time quiet than loaded (a wake-up of an idle virtual core
# costs more than one of a busy core), so compare quiet with quiet and loaded with loaded.
#
# VORN_BUILD_DIR=build-x builds and runs from another build folder instead of build/.
# VORN_IDLE_PLATFORMS="offscreen" runs on those platforms only (default: "offscreen xcb").
# VORN_IDLE_MODES="quiet" runs in those modes only (default: "quiet loaded").
set -euo pipefail
cd "$(dirname "$0")/.."

runs=3
if [[ ${1:-} =~ ^[0-9]+$ ]]; then runs=$1 && shift; fi
platforms=${VORN_IDLE_PLATFORMS:-offscreen xcb}
modes=${VORN_IDLE_MODES:-quiet loaded}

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
load=()
stop_load() {
    if ((${#load[@]} > 0)); then
        kill "${load[@]}" 2>/dev/null || true
        wait "${load[@]}" 2>/dev/null || true
    fi
    load=()
}
trap 'stop_load; rm -f "$results"' EXIT

# Under xvfb-run the bench is started by a shell that finds the Xvfb this xvfb-run started (a
# child of the same xvfb-run process) and hands its process id to the bench.
# shellcheck disable=SC2016  # expanded by that shell, not this one
with_x_pid='export VORN_BENCH_X_PID=$(pgrep -P "$PPID" -x Xvfb | head -n 1); exec "$@"'

for mode in $modes; do
    for platform in $platforms; do
        for ((run = 1; run <= runs; ++run)); do
            echo "== $platform, $mode, run $run of $runs"
            if [[ $platform == xcb ]]; then
                command=(env QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24"
                         bash -c "$with_x_pid" bash "$bench" "$@")
            else
                command=(env QT_QPA_PLATFORM="$platform" "$bench" "$@")
            fi
            if [[ $mode == loaded ]]; then
                for ((i = 0; i < $(nproc); ++i)); do
                    yes >/dev/null &
                    load+=($!)
                done
            fi
            status=0
            output=$("${command[@]}" 2>/dev/null) || status=$?
            stop_load
            if ((status != 0)); then
                echo "vorn-bench-idle could not run on $platform" >&2
                "${command[@]}" >&2 || true
                exit 1
            fi
            grep -v '^RESULT' <<<"$output"
            grep '^RESULT ' <<<"$output" | sed "s/^RESULT /run=$run mode=$mode /" >>"$results"
        done
    done
done

echo "== all runs (CPU time, user + system, as % of one core; goal: under 0.5 %)"
awk -f bench/results-table.awk "$results"

echo "== medians per platform and mode (the tool's CPU %, the X server's, wake-ups a second)"
awk '
function median(list, n,    i, j, t, v) {
    n = split(list, v, " ")
    for (i = 2; i <= n; ++i)
        for (j = i; j > 1 && v[j - 1] + 0 > v[j] + 0; --j) { t = v[j]; v[j] = v[j - 1]; v[j - 1] = t }
    return n % 2 ? v[(n + 1) / 2] : sprintf("%.3f", (v[n / 2] + v[n / 2 + 1]) / 2)
}
{
    delete f
    for (i = 1; i <= NF; ++i) { split($i, kv, "="); f[kv[1]] = kv[2] }
    key = f["platform"] " " f["mode"] " " f["monitor"]
    if (!(key in count)) order[++keys] = key
    ++count[key]
    tool[key] = tool[key] " " f["cpu_percent"]
    if (f["x_cpu_percent"] != "-") x[key] = x[key] " " f["x_cpu_percent"]
    wake[key] = wake[key] " " f["wakeups_per_s"]
}
END {
    printf "%-10s %-7s %-21s %5s %9s %9s %10s\n", "platform", "mode", "monitor", "runs", "tool_%",
           "x_%", "wakeups/s"
    for (k = 1; k <= keys; ++k) {
        key = order[k]
        split(key, part, " ")
        printf "%-10s %-7s %-21s %5d %9s %9s %10s\n", part[1], part[2], part[3], count[key],
               median(tool[key]), key in x ? median(x[key]) : "-", median(wake[key])
    }
}' "$results"
