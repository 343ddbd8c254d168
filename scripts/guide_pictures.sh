#!/usr/bin/env bash
# Makes the pictures of the engineer's guide (doc/guide/images/*.png) from the
# real program: builds it (in the build folder given, default build, as
# scripts/run.sh does), starts it on a virtual X server on a scratch data and
# home folder, with no printer to reach, and walks it through the guide's
# first calculation, each item's window and the encoding question
# (doc/pictures/drive_pictures.cpp, loaded into it), saving a picture at
# each step, and keeps each in 64 colours (ImageMagick). Run it again whenever
# a window changes:
#   bash scripts/guide_pictures.sh [BUILD-FOLDER]
# VARDENEL_JOBS sets the build's parallelism (default: every core).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
build="${1:-build}"
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -DVARDENEL_TESTS=OFF >/dev/null
fi
cmake --build "$build" -j"${VARDENEL_JOBS:-$(nproc)}" --target vardenel vardenel_guide_pictures
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
home="$scratch/home"
mkdir -p "$home/Documents" "$scratch/pictures"
mkdir -m 700 "$scratch/runtime"
log="$scratch/pictures.log"
if ! timeout -k 5 180 env -i PATH=/usr/bin:/bin HOME="$home" LANG=C.UTF-8 XDG_RUNTIME_DIR="$scratch/runtime" \
     TMPDIR="$scratch" CUPS_SERVER="$scratch/no-printers.sock" VARDENEL_PICTURES="$scratch/pictures" VARDENEL_PICTURES_DATA="$scratch/data" \
     xvfb-run -a -s "-screen 0 1024x768x24" \
     env LD_PRELOAD="$PWD/$build/libvardenel_guide_pictures.so" "$build/vardenel" --data "$scratch/data" \
     >"$log" 2>&1 || ! grep -q '^pictures: done' "$log"; then
  cat "$log" >&2
  echo "guide_pictures: the walk through the program did not finish" >&2
  exit 1
fi
# 64 colours are plenty for the windows and make a third of the size; no
# date in the files, so that a picture of an unchanged window is unchanged.
mkdir -p doc/guide/images
rm -f doc/guide/images/*.png
for picture in "$scratch"/pictures/*.png; do
  convert "$picture" -strip -colors 64 -define png:exclude-chunks=date,time \
    PNG8:"doc/guide/images/$(basename "$picture")"
done
echo "guide_pictures: $(ls doc/guide/images | wc -l) pictures in doc/guide/images"
