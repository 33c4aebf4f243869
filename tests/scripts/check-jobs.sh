#!/usr/bin/env bash
# The job count that run.sh and test.sh take (scripts/jobs.sh), over a table of command lines:
#   check-jobs.sh JOBS_SCRIPT
set -euo pipefail
source "$1"
cores=$(nproc)
failures=0

# What jobs_from_arguments makes of JOBS=$1 and the arguments after it: "jobs|rest", or
# "exit N" when it refuses them.
outcome() {
  local status=0 result
  result=$(
    JOBS=$1
    shift
    jobs_from_arguments "$@" 2>/dev/null
    printf '%s|%s' "$JOBS" "${rest[*]}"
  ) || status=$?
  if [ "$status" -ne 0 ]; then echo "exit $status"; else echo "$result"; fi
}

# expect WANTED JOBS ARGUMENTS...
expect() {
  local wanted=$1 got
  shift
  got=$(outcome "$@")
  if [ "$got" != "$wanted" ]; then
    echo "FAIL: JOBS='$1' arguments '${*:2}': got '$got', wanted '$wanted'" >&2
    failures=$((failures + 1))
  fi
}

expect "$cores|" ""
expect "3|" "" -j 3
expect "3|--frame-log f.log" "" -j3 --frame-log f.log
expect "7|-L core" "" --jobs 7 -L core
expect "2|" "" --jobs=2
expect "12|" "" -j 12
expect "5|" 5
expect "2|" 5 -j 2
expect "4|" "" -j 9 -j 4
# Only in front: the same words after another argument are the tool's or ctest's.
expect "$cores|--frame-log f -j 2" "" --frame-log f -j 2
expect "exit 2" "" -j 0
expect "exit 2" "" -j
expect "exit 2" "" -j x
expect "exit 2" "" --jobs=-1
expect "exit 2" "" -j 2.5
expect "exit 2" abc
expect "exit 2" 0

[ "$failures" -eq 0 ] || exit 1
echo "the job count: every case holds"
