# The job count of run.sh and test.sh, sourced by both: `jobs_from_arguments "$@"` takes -j N,
# -jN, --jobs N or --jobs=N from the front of the arguments, else $JOBS, else one job per core,
# exports it as JOBS, and leaves the other arguments in the array `rest`. A count that is no
# whole number of 1 or more is a usage error (exit 2), before anything is installed or built.
jobs_from_arguments() {
  JOBS=${JOBS:-}
  while [ $# -gt 0 ]; do
    case $1 in
      -j | --jobs)
        [ $# -ge 2 ] || { echo "$1 needs a job count" >&2; exit 2; }
        JOBS=$2
        shift 2
        ;;
      -j*) JOBS=${1#-j} && shift ;;
      --jobs=*) JOBS=${1#--jobs=} && shift ;;
      *) break ;;
    esac
  done
  rest=("$@")
  JOBS=${JOBS:-$(nproc)}
  if ! [[ $JOBS =~ ^[1-9][0-9]*$ ]]; then
    echo "the job count is a whole number, 1 or more: '$JOBS'" >&2
    exit 2
  fi
  export JOBS
}
