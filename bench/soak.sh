#!/usr/bin/env bash
# Builds vorn-bench-soak and runs it: the tool offscreen against vorn-sim with its faults on,
# for a set time, while a driver works the window and vorn-cli works a second vorn-sim beside
# it; prints the bench's figures and goals.
#
#   bench/soak.sh          an hour
#   bench/soak.sh 10       ten minutes
#
# The bench, vorn-sim and vorn-cli run from copies in a temporary folder, so a rebuild while a long run
# goes on changes nothing under it. VORN_BUILD_DIR=build-x builds and runs from another build
# folder instead of build/.
set -euo pipefail
cd "$(dirname "$0")/.."

minutes=${1:-60}
if ! [[ $minutes =~ ^[0-9]+([.][0-9]+)?$ ]]; then
    echo "usage: bench/soak.sh [MINUTES]" >&2
    exit 2
fi

build=${VORN_BUILD_DIR:-build}
[ -f "$build/build.ninja" ] || scripts/build.sh "$build" >/dev/null
cmake --build "$build" --target vorn-bench-soak vorn-sim vorn-cli >/dev/null

copies=$(mktemp -d)
trap 'rm -rf "$copies"' EXIT
cp "$build/bin/vorn-bench-soak" "$build/bin/vorn-sim" "$build/bin/vorn-cli" "$copies/"

echo "== soak of $minutes min ($(date '+%Y-%m-%d %H:%M'), $(nproc) cores)"
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
# The file dialogs the driver answers keep their history in the user's settings: the bench keeps
# them in its own folder, so a run never touches ~/.config.
export XDG_CONFIG_HOME="$copies/config"
# The bench's own lines only: Qt's notes about the offscreen platform go to stderr.
"$copies/vorn-bench-soak" --minutes "$minutes" --sim "$copies/vorn-sim" --cli "$copies/vorn-cli" \
    2> >(grep -v \
    -e 'propagateSizeHints' -e 'XDG_RUNTIME_DIR' >&2)
