#!/usr/bin/env bash
# The program's own build (configured with tests off, as scripts/run.sh and
# scripts/package.sh do) holds no alone-compile checks of the core headers:
# they belong to a build with tests. Configures only, into a scratch folder.
# Usage: program_build_checks_no_headers.sh SOURCE_DIR CMAKE GENERATOR CXX
set -euo pipefail
source_dir=$1 cmake=$2 generator=$3 cxx=$4
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
"$cmake" -S "$source_dir" -B "$scratch/build" -G "$generator" -DCMAKE_CXX_COMPILER="$cxx" -DVARDENEL_TESTS=OFF >"$scratch/configure.log" 2>&1 ||
  { cat "$scratch/configure.log" >&2; echo "FAIL the tests-off configure failed" >&2; exit 1; }
targets=$("$cmake" --build "$scratch/build" --target help)
# The listing must be the build's, or finding nothing in it proves nothing.
grep -qw vardenel <<<"$targets" || { echo "FAIL no target vardenel in: $targets" >&2; exit 1; }
if grep -m5 core_headers <<<"$targets"; then
  echo "FAIL a tests-off build has a target of the header checks" >&2; exit 1
fi
if grep -rl --exclude=configure.log core_headers "$scratch/build"; then
  echo "FAIL a tests-off build has rules of the header checks (files above)" >&2; exit 1
fi
echo "a tests-off build checks no core header alone"
