#!/usr/bin/env bash
# Branch coverage of the core folders (src/comp, files, config, protocol, link, wire, session) by
# the fast tests: the core test binaries and app_tests and cli_tests, which drive the core through
# the window's logic and the command line. A --coverage build of its own, outside the tree:
#   scripts/coverage.sh [BUILD_DIR]     (default ${TMPDIR:-/tmp}/cov-build; JOBS=N for ninja)
# Prints branches and lines taken per folder, then per file; BUILD_DIR/coverage/index.html shows
# each branch not taken. Throw branches are left out: the core throws nothing of its own, so they
# are the standard library's unwinding paths. Not part of CI.
set -euo pipefail
cd "$(dirname "$0")/.."
src=$PWD
build="${1:-${TMPDIR:-/tmp}/cov-build}"
case "$(realpath -m "$build")/" in
  "$src"/*) echo "coverage.sh: keep the build folder outside the source tree" >&2; exit 2 ;;
esac
scripts/install-deps.sh

folders=(comp files config protocol link wire session)
binaries=(wire_tests link_tests config_tests protocol_tests comp_tests files_tests session_tests
  app_tests cli_tests)

# -O0 keeps each branch where the source has it; test discovery at ctest time keeps the build free
# of test runs.
nice -n 10 cmake -S "$src" -B "$build" -G Ninja -DBUILD_TESTING=ON -DCMAKE_BUILD_TYPE=None \
  -DCMAKE_CXX_FLAGS="--coverage -O0" -DCMAKE_EXE_LINKER_FLAGS=--coverage \
  -DCMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE=PRE_TEST >/dev/null
nice -n 10 ninja -C "$build" -j "${JOBS:-$(nproc)}" "${binaries[@]}" >/dev/null
find "$build" -name '*.gcda' -delete

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
for b in "${binaries[@]}"; do
  mkdir -p "$scratch/$b"
  # The working folder ctest gives each binary; a home and temp folder of their own.
  if ! (cd "$build/tests/${b%_tests}" &&
    env TMPDIR="$scratch/$b" HOME="$scratch/$b" XDG_CONFIG_HOME="$scratch/$b/config" \
      QT_QPA_PLATFORM=offscreen "$build/bin/$b" --gtest_brief=1 >"$build/$b.log" 2>&1); then
    echo "coverage.sh: $b failed (see $build/$b.log); no figures from a failing suite" >&2
    exit 1
  fi
done

filter="$src/src/($(IFS='|'; echo "${folders[*]}"))/"
mkdir -p "$build/coverage"
# The libraries' objects and the tests' (which run the headers' inline code too).
gcovr --root "$src" --filter "$filter" -j "${JOBS:-$(nproc)}" \
  --exclude-throw-branches --exclude-unreachable-branches \
  --json-summary "$build/coverage/summary.json" --json "$build/coverage/detail.json" \
  --html-details "$build/coverage/index.html" "$build/src" "$build/tests"

python3 - "$build/coverage" "${folders[@]}" <<'EOF'
import json, re, sys
out, folders = sys.argv[1], sys.argv[2:]
summary, detail = json.load(open(out + "/summary.json")), json.load(open(out + "/detail.json"))


def source_name(path):
    # Headers come through the build's include roots (links to src/FOLDER/).
    m = re.search(r"(?:^|/)(?:src|include/vorn_\w+)/(\w+)/([^/]+)$", path)
    return m.group(1), "src/%s/%s" % (m.group(1), m.group(2))


def pct(a, b):
    return "%5.1f%%" % (100.0 * a / b) if b else "    -"


rows = {f: [0, 0, 0, 0] for f in folders}
files = []
for entry in summary["files"]:
    folder, name = source_name(entry["filename"])
    row = [entry["branch_covered"], entry["branch_total"], entry["line_covered"], entry["line_total"]]
    rows[folder] = [a + b for a, b in zip(rows[folder], row)]
    files.append((name, row))
print("%-10s %18s %18s" % ("folder", "branches taken", "lines run"))
total = [0, 0, 0, 0]
for f in folders + ["all"]:
    r = total if f == "all" else rows[f]
    if f != "all":
        total = [a + b for a, b in zip(total, r)]
    print("%-10s %6d/%-5d %s %6d/%-5d %s" % (f, r[0], r[1], pct(r[0], r[1]), r[2], r[3], pct(r[2], r[3])))
print()
print("files with branches not taken:")
for name, r in sorted(files):
    if r[0] < r[1]:
        print("  %-40s %4d/%-4d branches taken" % (name, r[0], r[1]))
with open(out + "/untaken.txt", "w") as f:
    for entry in sorted(detail["files"], key=lambda e: source_name(e["file"])[1]):
        for line in entry["lines"]:
            taken = sum(1 for b in line["branches"] if b["count"] > 0)
            if taken < len(line["branches"]):
                f.write("%s:%d %d/%d\n" % (source_name(entry["file"])[1], line["line_number"],
                                           taken, len(line["branches"])))
EOF
echo "lines with a branch not taken: $build/coverage/untaken.txt; each: $build/coverage/index.html"
