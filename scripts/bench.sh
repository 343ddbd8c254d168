#!/usr/bin/env bash
# Builds the program as it ships (RelWithDebInfo) in build-bench and prints
# the benchmark table: the program side by side with bare Qt floors,
# interleaved, each sample a fresh process timed from outside, medians with
# their spread and the load average.
#   bash scripts/bench.sh [rounds]     (default 15)
# VARDENEL_JOBS sets the build's parallelism (default: all processors).
# The X rows run on a virtual X server with a window manager (Xvfb and
# openbox, installed when missing); without them only the offscreen rows.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
if ! command -v openbox >/dev/null; then
  SUDO=""; [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq openbox >/dev/null || true
fi
rounds="${1:-15}"
jobs="${VARDENEL_JOBS:-$(nproc)}"
launcher=(); command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S . -B build-bench "${launcher[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVARDENEL_TESTS=OFF -DVARDENEL_BENCH=ON >/dev/null
cmake --build build-bench -j"$jobs" --target bench_all >/dev/null
bin="$PWD/build-bench/bench"

if command -v Xvfb >/dev/null && command -v openbox >/dev/null; then
  n=99
  while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
  Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  wm=""
  trap '[ -n "$wm" ] && kill "$wm" 2>/dev/null; kill "$xvfb" 2>/dev/null; true' EXIT
  for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.05; done
  DISPLAY=":$n" openbox >/dev/null 2>&1 &
  wm=$!
  sleep 1
  echo "X rows: Xvfb :$n with openbox"
  DISPLAY=":$n" "$bin/bench_run" "$bin" "$rounds"
else
  echo "Xvfb or openbox not found: offscreen rows only" >&2
  env -u DISPLAY "$bin/bench_run" "$bin" "$rounds"
fi
