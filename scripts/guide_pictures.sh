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
# The same program gives the same pictures, byte for byte, at every run and
# on every machine: the scratch folder has one fixed name (the printer
# dialog shows the home folder's path in full), which the command makes,
# holds while it runs and removes.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
build="${1:-build}"
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -DVARDENEL_TESTS=OFF >/dev/null
fi
cmake --build "$build" -j"${VARDENEL_JOBS:-$(nproc)}" --target vardenel vardenel_guide_pictures
scratch=/tmp/vardenel-guide-pictures
mark="$scratch/.made-by-guide-pictures"
# Made here, or left by a run cut short: this user's own folder (not a link)
# with the mark. Anything else at that name is not this command's to remove.
if ! mkdir -m 700 "$scratch" 2>/dev/null; then
  if [ -L "$scratch" ] || [ ! -d "$scratch" ] || [ ! -O "$scratch" ] || [ ! -f "$mark" ]; then
    echo "guide_pictures: $scratch is in the way: remove it if a run of this command left it, else move it away; then run again" >&2
    exit 1
  fi
fi
exec 9<"$scratch"
if ! flock -n 9; then
  echo "guide_pictures: another run uses $scratch" >&2
  exit 1
fi
trap 'rm -rf "$scratch"' EXIT
# What a run cut short left.
find "$scratch" -mindepth 1 -delete
touch "$mark"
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
