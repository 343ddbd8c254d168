#!/usr/bin/env bash
# Sets up, builds and starts Vardenel. VARDENEL_JOBS sets the build's
# parallelism (default: every core).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -DVARDENEL_TESTS=OFF >/dev/null
cmake --build build -j"${VARDENEL_JOBS:-$(nproc)}"
exec ./build/vardenel "$@"
