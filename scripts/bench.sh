#!/usr/bin/env bash
# Builds Release in build-bench and prints the benchmark table: the program
# side by side with bare Qt floors, interleaved, medians of many runs.
#   bash scripts/bench.sh [rounds]     (default 15)
# VARDENEL_JOBS sets the build's parallelism (default: all processors).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
jobs="${VARDENEL_JOBS:-$(nproc)}"
launcher=(); command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S . -B build-bench "${launcher[@]}" -DCMAKE_BUILD_TYPE=Release -DVARDENEL_TESTS=OFF -DVARDENEL_BENCH=ON >/dev/null
cmake --build build-bench -j"$jobs" --target vardenel_bench >/dev/null
bench=build-bench/bench/vardenel_bench
if command -v xvfb-run >/dev/null; then
  # The offscreen rows and, on the virtual display, the X rows.
  xvfb-run -a -s "-screen 0 1280x1024x24" "$bench" run "$@"
else
  echo "xvfb-run not found: offscreen rows only" >&2
  QT_QPA_PLATFORM=offscreen "$bench" run "$@"
fi
