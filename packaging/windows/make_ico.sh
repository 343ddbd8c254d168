#!/usr/bin/env bash
# Makes packaging/windows/vardenel.ico, the Windows program's icon, from the
# icon the program draws, as a Linux build draws it into PNGs (its
# vardenel_icons target): the Windows build cannot run its own drawing while
# it builds. Run it again whenever the icon changes; the Linux suite's
# Packaging.TheWindowsIconIsTheOneTheProgramDraws says when.
# Run as: bash packaging/windows/make_ico.sh [LINUX-BUILD-FOLDER]   (build-tests unless given)
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build-tests}
cmake --build "$build" --target vardenel_icons >/dev/null
# Windows' own sizes: the title bar, the task bar, Explorer's views.
sizes=(16 24 32 48 64 256)
pngs=()
for s in "${sizes[@]}"; do pngs+=("$build/icons/$s.png"); done
convert "${pngs[@]}" packaging/windows/vardenel.ico
echo packaging/windows/vardenel.ico
