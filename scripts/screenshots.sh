#!/usr/bin/env bash
# Builds the tool and renders every screen into PNG files, connected to vorn-sim, offscreen.
#   scripts/screenshots.sh [OUTPUT_FOLDER]          default docs/screenshots
# VORN_BUILD_DIR names another configured build folder to use instead of build/.
set -euo pipefail
cd "$(dirname "$0")/.."
out="${1:-docs/screenshots}"
build="${VORN_BUILD_DIR:-build}"
if [ "$build" = build ]; then
  scripts/build.sh
else
  cmake --build "$build" --target vorn-screenshots
fi
mkdir -p "$out"
QT_QPA_PLATFORM=offscreen "$build/bin/vorn-screenshots" "$out"
