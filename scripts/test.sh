#!/usr/bin/env bash
# Sets up, builds and runs every test headless; then builds everything again
# with AddressSanitizer and UndefinedBehaviorSanitizer (clang), runs the whole
# suite there, and runs each fuzz target briefly over its seeds.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
jobs="$(nproc)"
export QT_QPA_PLATFORM=offscreen

cmake -S . -B build-tests -DVARDENEL_TESTS=ON >/dev/null
cmake --build build-tests -j"$jobs"
(cd build-tests && ctest --output-on-failure -j"$jobs")

CC=clang CXX=clang++ cmake -S . -B build-asan -DVARDENEL_TESTS=ON -DVARDENEL_SANITIZE=ON -DVARDENEL_FUZZ=ON >/dev/null
cmake --build build-asan -j"$jobs"
(cd build-asan && ASAN_OPTIONS="abort_on_error=1:detect_leaks=1" \
   LSAN_OPTIONS="suppressions=$PWD/../scripts/lsan.supp:print_suppressions=0" \
   UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" ctest --output-on-failure -j"$jobs")

# A fixed number of inputs from a fixed seed, so that the run is repeatable.
VARDENEL_SKIP_SETUP=1 VARDENEL_FUZZ_RUNS="${VARDENEL_FUZZ_RUNS:-3000}" bash scripts/fuzz.sh
