#!/usr/bin/env bash
# Builds the fuzz targets with clang and the sanitizers, then runs each for
# the given number of seconds (default 60) over its seeds in fuzz/corpus.
# With VARDENEL_FUZZ_RUNS=N each runs N inputs from a fixed seed instead, so
# that a run can be repeated exactly.
# New inputs go to a scratch folder; a crash leaves its input in build-asan/fuzz-crashes.
# VARDENEL_JOBS sets the build's parallelism (default: every core).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
build=build-asan
if [ "${VARDENEL_SKIP_SETUP:-}" != 1 ]; then bash scripts/setup.sh; fi
CC=clang CXX=clang++ cmake -S . -B "$build" -DVARDENEL_TESTS=ON -DVARDENEL_SANITIZE=ON -DVARDENEL_FUZZ=ON >/dev/null
cmake --build "$build" -j"${VARDENEL_JOBS:-$(nproc)}"
export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1" UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export QT_QPA_PLATFORM=offscreen
mkdir -p "$build/fuzz-crashes"
# Whatever the run makes in the temporary folder (each target's new inputs,
# the data folders the targets work in, also after a crash) lies below one
# folder, removed however the script ends.
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export TMPDIR="$tmp"
status=0
for target in "$build"/fuzz/fuzz_*; do
  [ -f "$target" ] && [ -x "$target" ] || continue
  name=$(basename "$target")
  seeds="fuzz/corpus/$name"
  [ -d "$seeds" ] || { echo "no seeds for $name (fuzz/corpus/$name)"; status=1; continue; }
  scratch="$tmp/$name"
  mkdir -p "$scratch"
  if [ -n "${VARDENEL_FUZZ_RUNS:-}" ]; then echo "== $name: $VARDENEL_FUZZ_RUNS runs"; else echo "== $name: ${seconds}s"; fi
  if [ -n "${VARDENEL_FUZZ_RUNS:-}" ]; then length=(-runs="$VARDENEL_FUZZ_RUNS" -seed=1); else length=(-max_total_time="$seconds"); fi
  if ! "$target" "${length[@]}" -timeout=10 -rss_limit_mb=4096 -print_final_stats=0 \
       -artifact_prefix="$build/fuzz-crashes/$name-" "$scratch" "$seeds" >"$build/$name.log" 2>&1; then
    tail -40 "$build/$name.log"
    echo "$name FAILED (input in $build/fuzz-crashes)"
    status=1
  else
    grep -E "^#[0-9]+.*(DONE|pulse)" "$build/$name.log" | tail -1 || true
  fi
  rm -rf "$scratch"
done
exit $status
