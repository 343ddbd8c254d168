#!/usr/bin/env bash
# Sets up, builds and runs every test headless; installs the program into a
# scratch folder, runs it from there and makes its package (check_install.sh);
# then builds everything again
# with AddressSanitizer and UndefinedBehaviorSanitizer (clang), runs the whole
# suite there, and runs each fuzz target briefly over its seeds; last, builds
# the program for Windows and runs the whole suite there under Wine
# (scripts/windows.sh).
# VARDENEL_JOBS sets the build's parallelism (default: every core).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
jobs="${VARDENEL_JOBS:-$(nproc)}"
# What the tests, the fuzz targets and Qt (its runtime folder) put in the
# temporary folder lies in one scratch folder, in memory where it can be,
# removed when the command ends, however it ends.
scratch=$(mktemp -d -p /dev/shm vardenel-test.XXXXXX 2>/dev/null || mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# Open to other users (the tests that store as two users of one group);
# Qt's runtime folder below stays the user's own.
chmod 755 "$scratch"
export TMPDIR="$scratch" XDG_RUNTIME_DIR="$scratch/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
export QT_QPA_PLATFORM=offscreen
stage() { echo "== $1: $((SECONDS - started)) s"; started=$SECONDS; }
started=$SECONDS

cmake -S . -B build-tests -DVARDENEL_TESTS=ON -DVARDENEL_WERROR=ON >/dev/null
cmake --build build-tests -j"$jobs"
stage "build"
(cd build-tests && ctest --output-on-failure -j"$jobs")
stage "tests"
bash scripts/check_install.sh build-tests
stage "installed program and package"

CC=clang CXX=clang++ cmake -S . -B build-asan -DVARDENEL_TESTS=ON -DVARDENEL_SANITIZE=ON -DVARDENEL_FUZZ=ON \
  -DVARDENEL_WERROR=ON >/dev/null
cmake --build build-asan -j"$jobs"
stage "sanitizer build"
(cd build-asan && ASAN_OPTIONS="abort_on_error=1:detect_leaks=1" \
   LSAN_OPTIONS="suppressions=$PWD/../scripts/lsan.supp:print_suppressions=0" \
   UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" ctest --output-on-failure -j"$jobs")
stage "sanitizer tests"

# A fixed number of inputs from a fixed seed, so that the run is repeatable.
VARDENEL_SKIP_SETUP=1 VARDENEL_FUZZ_RUNS="${VARDENEL_FUZZ_RUNS:-3000}" VARDENEL_JOBS="$jobs" bash scripts/fuzz.sh
stage "fuzzing"

# The Windows build (build-windows) and its whole suite under Wine; Qt for
# Windows is built once into a cache outside the tree (scripts/windows.sh).
VARDENEL_JOBS="$jobs" bash scripts/windows.sh
stage "Windows build and its suite under Wine"
