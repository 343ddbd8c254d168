#!/usr/bin/env bash
# Sets up, builds and starts Vardenel.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -DVARDENEL_TESTS=OFF >/dev/null
cmake --build build -j"$(nproc)"
exec ./build/vardenel "$@"
