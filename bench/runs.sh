# Sourced by the benchmark scripts. bench_runs RUNS RESULTS PATTERN BENCH [ARGS...] runs BENCH
# RUNS times, prints each run's output but its RESULT lines, and appends the RESULT lines that
# match PATTERN to the file RESULTS as "run=N ..."; a run that fails shows its output and ends
# the script.
bench_runs() {
    local runs=$1 results=$2 pattern=$3 bench=$4
    shift 4
    local run output
    for ((run = 1; run <= runs; ++run)); do
        echo "== run $run of $runs"
        output=$("$bench" "$@" 2>/dev/null) || {
            echo "$(basename "$bench") could not run" >&2
            "$bench" "$@" >&2 || true
            exit 1
        }
        grep -v '^RESULT' <<<"$output"
        grep "$pattern" <<<"$output" | sed "s/^RESULT /run=$run /" >>"$results"
    done
}
