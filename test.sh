#!/usr/bin/env bash
# Installs what is missing, builds everything, and runs every test. Exits non-zero when anything
# fails. `./test.sh -j N` (or JOBS=N ./test.sh) builds and tests with N jobs (default: one per
# core); arguments after it go to ctest, e.g. `./test.sh -j 4 -R Package`.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/jobs.sh
jobs_from_arguments "$@"
scripts/install-deps.sh
scripts/build.sh build
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure --parallel "$JOBS" --timeout 300 "${rest[@]}"
