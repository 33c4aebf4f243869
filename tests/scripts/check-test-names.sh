#!/usr/bin/env bash
# Fails when a test of the build folder has a name that can change from build to build or says
# nothing: the bytes of a parameter ("16-byte object <C0-BE ...>", "GetParam() = ..."), or a
# parameterised case known only by its index ("Cases/IdlePollDecision.Only.../3").
#   check-test-names.sh BUILD_FOLDER
set -euo pipefail
names=$(ctest --test-dir "$1" -N | sed -nE 's/^ *Test +#[0-9]+: //p')
[ -n "$names" ] || { echo "FAIL: no tests listed in $1" >&2; exit 1; }
bad=$(echo "$names" | grep -E 'object <|GetParam\(\)|/[0-9]+$' || true)
if [ -n "$bad" ]; then
  echo "FAIL: tests named by their parameter's bytes or index; give their" \
    "INSTANTIATE_TEST_SUITE_P a name generator:" >&2
  echo "$bad" >&2
  exit 1
fi
echo "$(echo "$names" | wc -l) tests, each with a name of its own"
