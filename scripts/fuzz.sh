#!/usr/bin/env bash
# The fuzz targets (fuzz/): builds them with clang into build-fuzz/ (or --build DIR), runs every
# target at once for a set time in a scratch copy of its seed corpus, and prints per target the
# executions, the coverage (cov and ft of libFuzzer's final stats) and the findings (crash, leak,
# timeout and out-of-memory files; "ub" counts the crashes that were undefined behaviour). Exits
# non-zero on any finding, and then keeps the scratch folder with the findings and the logs.
#
#   scripts/fuzz.sh [SECONDS]        every target for SECONDS (default 60)
#   scripts/fuzz.sh --short          every target for 3 s: CI's check that each builds and runs
# Options:
#   --runs N            also stop each target after N executions (split over its processes)
#   --jobs N            processes per target (default 1); they share the target's corpus
#   --jobs-of T=N       processes for target T alone (may be repeated)
#   --only T[,T...]     these targets only
#   --scratch DIR       work in DIR (kept) instead of a temporary folder
#   --resume            with --scratch: start from the corpus an earlier run grew there (its
#                       findings and logs are cleared), not from a fresh copy of the seeds
#   --build DIR         build in DIR instead of build-fuzz/ (e.g. beside a run that uses it)
#   --merge-corpus      afterwards merge what the run found into fuzz/corpus/<target>/, keeping
#                       only inputs that add coverage (the repo's corpus is never written without)
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$(pwd)

seconds=60
runs=0
jobs=1
only=""
scratch=""
resume=0
build=$repo/build-fuzz
merge=0
declare -A jobs_of=()
while [ $# -gt 0 ]; do
  case "$1" in
    --short) seconds=3 ;;
    --runs) runs=$2; shift ;;
    --jobs) jobs=$2; shift ;;
    --jobs-of) jobs_of[${2%%=*}]=${2#*=}; shift ;;
    --only) only=${2//,/ }; shift ;;
    --scratch) scratch=$2; shift ;;
    --resume) resume=1 ;;
    --build) build=$(realpath -m "$2"); shift ;;
    --merge-corpus) merge=1 ;;
    [0-9]*) seconds=$1 ;;
    *) echo "fuzz.sh: unknown argument $1" >&2; exit 2 ;;
  esac
  shift
done

targets=(point_file byte_list table_memory calibration configuration port_memory receive_stream)
[ -n "$only" ] && read -r -a targets <<<"$only"

# A clang build of the fuzz targets alone: only the core libraries they reach are compiled.
scripts/install-deps.sh
cmake -S . -B "$build" -G Ninja -DCMAKE_CXX_COMPILER="${FUZZ_CXX:-clang++}" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF -DVORN_FUZZ=ON \
  -DVORN_WARNINGS_AS_ERRORS=ON >/dev/null
cmake --build "$build" --target fuzz-targets --parallel "$(nproc)"

keep=0
if [ -n "$scratch" ]; then
  keep=1
  mkdir -p "$scratch"
else
  scratch=$(mktemp -d "${TMPDIR:-/tmp}/vorn-fuzz.XXXXXX")
fi

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}"

pids=()
for t in "${targets[@]}"; do
  [ -d "fuzz/corpus/$t" ] || { echo "fuzz.sh: no target $t" >&2; exit 2; }
  dir=$scratch/$t
  if [ "$resume" -eq 1 ] && [ "$keep" -eq 1 ] && [ -d "$dir/corpus" ]; then
    rm -rf "$dir/findings" "$dir"/log-*.txt
    mkdir -p "$dir/findings"
  else
    rm -rf "$dir"
    mkdir -p "$dir/corpus" "$dir/findings"
    cp fuzz/corpus/"$t"/* "$dir/corpus/"
  fi
  n=${jobs_of[$t]:-$jobs}
  dict=()
  [ -f "fuzz/$t.dict" ] && dict=(-dict="$repo/fuzz/$t.dict")
  per_job=$(((runs + n - 1) / n))
  for j in $(seq 1 "$n"); do
    # Each process in the target's folder, so nothing a target might write lands in the repo.
    (cd "$dir" && exec "$build/bin/fuzz-$t" -max_total_time="$seconds" -runs="${per_job/#0/-1}" \
      -timeout=20 -print_final_stats=1 -artifact_prefix="$dir/findings/" "${dict[@]}" \
      corpus >"log-$j.txt" 2>&1) &
    pids+=($!)
  done
done
# A process that stopped at a finding exits non-zero; its findings are counted below.
for pid in "${pids[@]}"; do wait "$pid" || true; done

found=0
printf '%-16s %12s %7s %8s  %s\n' target executions cov ft findings
for t in "${targets[@]}"; do
  dir=$scratch/$t
  execs=0
  cov=0
  ft=0
  for log in "$dir"/log-*.txt; do
    e=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    execs=$((execs + ${e:-0}))
    last=$(grep -E '^#[0-9]+.*cov: [0-9]+' "$log" | tail -1 || true)
    c=$(sed -n 's/.*cov: \([0-9]*\).*/\1/p' <<<"$last")
    f=$(sed -n 's/.*ft: \([0-9]*\).*/\1/p' <<<"$last")
    [ "${c:-0}" -gt "$cov" ] && cov=$c
    [ "${f:-0}" -gt "$ft" ] && ft=$f
  done
  summary=""
  for kind in crash leak timeout oom; do
    k=$(find "$dir/findings" -name "$kind-*" | wc -l)
    [ "$k" -gt 0 ] && summary+="$kind $k "
  done
  ub=$( (grep -l 'runtime error:' "$dir"/log-*.txt 2>/dev/null || true) | wc -l)
  [ "$ub" -gt 0 ] && summary+="ub $ub "
  if [ -n "$summary" ]; then
    found=1
  else
    summary="none"
  fi
  printf '%-16s %12d %7d %8d  %s\n' "$t" "$execs" "$cov" "$ft" "$summary"
  if [ "$merge" -eq 1 ]; then
    "$build/bin/fuzz-$t" -merge=1 "fuzz/corpus/$t" "$dir/corpus" >"$dir/merge.txt" 2>&1
  fi
done

if [ "$found" -eq 1 ]; then
  echo "Findings and logs kept in $scratch (each target's findings/ and log-*.txt)"
  exit 1
fi
[ "$keep" -eq 1 ] || rm -rf "$scratch"
