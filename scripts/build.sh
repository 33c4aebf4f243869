#!/usr/bin/env bash
# Configures and builds into build/ (or the folder given as $1), warnings as errors:
#   scripts/build.sh [FOLDER [TARGET...]]     every target, or only those named (and what they need)
# JOBS=N runs N jobs at once (default: one per core).
set -euo pipefail
cd "$(dirname "$0")/.."
dir="${1:-build}"
[ $# -gt 0 ] && shift
targets=()
for target in "$@"; do targets+=(--target "$target"); done
cmake -S . -B "$dir" -G Ninja -DBUILD_TESTING=ON -DVORN_WARNINGS_AS_ERRORS=ON >/dev/null
cmake --build "$dir" --parallel "${JOBS:-$(nproc)}" "${targets[@]}"
