#!/usr/bin/env bash
# Makes the Debian package of the program (CPack) from a Release build in
# build-package and prints where the .deb is. Install it with
#   sudo apt-get install ./build-package/package/vardenel_<version>_<arch>.deb
# VARDENEL_JOBS sets the build's parallelism (default: every core);
# VARDENEL_PACKAGE_BUILD=DIR packs an already configured build folder instead
# (the test command packs its own build).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
# The icons are drawn by a Qt program at build time; without a runtime folder
# of the session Qt would make one in the temporary folder and leave it.
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  XDG_RUNTIME_DIR=$(mktemp -d)
  export XDG_RUNTIME_DIR
  trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT
fi
build="${VARDENEL_PACKAGE_BUILD:-build-package}"
if [ -z "${VARDENEL_PACKAGE_BUILD:-}" ]; then
  launcher=(); command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  # Debian's hardening flags, as dpkg-buildpackage would set them, all of
  # them (immediate binding too).
  export DEB_BUILD_MAINT_OPTIONS=hardening=+all
  cmake -S . -B "$build" "${launcher[@]}" -DCMAKE_BUILD_TYPE=Release -DVARDENEL_TESTS=OFF \
    -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
    -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" >/dev/null
fi
cmake --build "$build" -j"${VARDENEL_JOBS:-$(nproc)}" --target vardenel vardenel_icons vardenel_docs
rm -rf "$build/package"
(cd "$build" && cpack -G DEB -B "$PWD/package" >/dev/null)
deb=$(ls "$build"/package/vardenel_*.deb)
echo "$(cd "$(dirname "$deb")" && pwd)/$(basename "$deb")"
