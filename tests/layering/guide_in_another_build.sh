#!/usr/bin/env bash
# The program built inside another project (add_subdirectory) opens its own
# guide: the guide's place and the build folder it is known from are the
# program's own, never the other project's top. Configures only, into a
# scratch folder, and reads what the guide's source is compiled with.
# Usage: guide_in_another_build.sh SOURCE_DIR CMAKE GENERATOR CXX
set -euo pipefail
source_dir=$(cd "$1" && pwd -P) cmake=$2 generator=$3 cxx=$4
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
scratch=$(cd "$scratch" && pwd -P)
mkdir -p "$scratch/outer/doc/guide"
# The other project has a guide of its own where the program's would be.
: >"$scratch/outer/doc/guide/index.html"
cat >"$scratch/outer/CMakeLists.txt" <<EOF
cmake_minimum_required(VERSION 3.22)
project(Outer LANGUAGES CXX)
add_subdirectory("$source_dir" vardenel)
EOF
"$cmake" -S "$scratch/outer" -B "$scratch/build" -G "$generator" -DCMAKE_CXX_COMPILER="$cxx" -DVARDENEL_TESTS=OFF \
  -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >"$scratch/configure.log" 2>&1 ||
  { cat "$scratch/configure.log" >&2; echo "FAIL the configure inside another project failed" >&2; exit 1; }
command=$(grep -F '"command"' "$scratch/build/compile_commands.json" | grep -F 'src/ui/shell/guide.cpp' || true)
[ -n "$command" ] || { echo "FAIL no compile command for guide.cpp" >&2; exit 1; }
# The command as JSON quotes it, with its quotes unescaped.
command=${command//\\/}
want_guide="VARDENEL_SOURCE_GUIDE=\"$source_dir/doc/guide/index.html\" "
want_build="VARDENEL_BUILD_DIR=\"$scratch/build/vardenel\" "
grep -qF -- "$want_guide" <<<"$command" || { echo "FAIL the guide is not the program's own: $command" >&2; exit 1; }
grep -qF -- "$want_build" <<<"$command" || { echo "FAIL the build folder is not the program's own: $command" >&2; exit 1; }
echo "built inside another project, the program opens its own source tree's guide"
