#!/usr/bin/env bash
# Builds the whole tree with ASan and UBSan into build-asan/ and runs every test there; any report
# stops the test that raised it and fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build-asan -G Ninja -DBUILD_TESTING=ON -DVORN_WARNINGS_AS_ERRORS=ON \
  -DVORN_SANITIZE=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-asan --parallel "$(nproc)"
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
ctest --test-dir build-asan --output-on-failure --parallel "$(nproc)" --timeout 600
