#!/usr/bin/env bash
# Runs the soak bench under heaptrack for a set time and prints what the heap gained between
# two quiet moments, by call stack: the lowest live heap of minute 4 (the bounded caches are
# full by then) and of the last whole minute. heaptrack is installed with apt-get when missing.
#
#   bench/heap-growth.sh          30 minutes
#   bench/heap-growth.sh 45       45 minutes (heaptrack slows the run by about a fifth)
#
# The recording and both printouts stay in a folder named at the end. VORN_BUILD_DIR=build-x
# builds and runs from another build folder instead of build/.
set -euo pipefail
cd "$(dirname "$0")/.."

minutes=${1:-30}
if ! [[ $minutes =~ ^[0-9]+$ ]] || [ "$minutes" -lt 6 ]; then
    echo "usage: bench/heap-growth.sh [MINUTES, at least 6]" >&2
    exit 2
fi
if ! command -v heaptrack >/dev/null || ! command -v zstdcat >/dev/null; then
    echo "== installing heaptrack"
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo=sudo
    $sudo apt-get install -y --no-install-recommends heaptrack zstd >/dev/null
fi

build=${VORN_BUILD_DIR:-build}
[ -f "$build/build.ninja" ] || scripts/build.sh "$build" >/dev/null
cmake --build "$build" --target vorn-bench-soak vorn-sim >/dev/null

out=$(mktemp -d "${TMPDIR:-/tmp}/vorn-heap-growth-XXXXXX")
cp "$build/bin/vorn-bench-soak" "$build/bin/vorn-sim" "$out/"
cd "$out"
echo "== soak of $minutes min under heaptrack ($(date '+%Y-%m-%d %H:%M')), in $out"
QT_QPA_PLATFORM=offscreen heaptrack -o "$out/soak" ./vorn-bench-soak --minutes "$minutes" \
    --sim ./vorn-sim >soak.log 2>heaptrack.log
recording=$(ls "$out"/soak*.zst)
zstdcat "$recording" | "$OLDPWD/bench/heap_growth.py" minima >minima.txt
# The moments of minute 4 and of the last whole minute, as the minima list has them.
read -r from to < <(awk 'NR > 1 { m[$1] = $2; last = $1 } END { print m[4], m[last - 1] }' \
    minima.txt)
zstdcat "$recording" | "$OLDPWD/bench/heap_growth.py" diff "$from" "$to" 12 3 >growth.txt
cat growth.txt
echo "== the recording, the bench's figures and the minute minima: $out"
