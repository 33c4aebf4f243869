#!/usr/bin/env bash
# Configures and builds into build/ (or the folder given as $1), warnings as errors.
set -euo pipefail
cd "$(dirname "$0")/.."
dir="${1:-build}"
cmake -S . -B "$dir" -G Ninja -DBUILD_TESTING=ON -DVORN_WARNINGS_AS_ERRORS=ON >/dev/null
cmake --build "$dir" --parallel "$(nproc)"
