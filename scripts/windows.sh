#!/usr/bin/env bash
# Builds Vardenel for 64-bit Windows on a Debian machine and runs its tests
# under Wine. So far:
# - installs what is missing (MinGW-w64, Wine, NSIS, the Qt host tools,
#   GoogleTest's source);
# - builds Qt for Windows from Debian's own source of the Qt the Linux build
#   uses, and GoogleTest from Debian's source, once each, into a cache outside
#   the tree that every later run reuses:
#     ${XDG_CACHE_HOME:-~/.cache}/vardenel/qt-<version>-mingw64-<hash of its options>
#     ${XDG_CACHE_HOME:-~/.cache}/vardenel/googletest-<version>-mingw64-<hash>
# - configures the program for Windows in build-windows and builds it with
#   every test program;
# - runs the whole test suite under Wine with ctest, headless (offscreen,
#   with the IPA fonts), in a Wine prefix of its own (build-windows/wine),
#   its temporary files in build-windows/tmp, and fails where a test fails;
#   a test that needs what only Linux has here is skipped and says why;
# - makes the installer, build-windows/package/vardenel-<release>-setup.exe,
#   and installs and uninstalls it under Wine in fresh prefixes: with /S, and
#   over an earlier release while that program runs.
# Its last line is the installer's path.
# VARDENEL_JOBS sets the build's parallelism (default: every core).
set -euo pipefail
cd "$(dirname "$0")/.."
tree=$PWD
jobs="${VARDENEL_JOBS:-$(nproc)}"
stage() { echo "== $1: $((SECONDS - started)) s"; started=$SECONDS; }
started=$SECONDS

SUDO=""; [ "$(id -u)" -eq 0 ] || SUDO="sudo"

# --- What the cross build needs ------------------------------------------------
# The -posix MinGW compilers (std::thread needs them); Wine to run what they
# make, wine64 for 64-bit programs, headless on Xvfb; NSIS for the installer;
# dpkg-dev for apt-get source; the system's Qt, whose moc, rcc and uic serve
# as host tools for Qt for Windows and for the program.
pkgs=(g++-mingw-w64-x86-64-posix wine wine64 xvfb xauth nsis dpkg-dev
      cmake ninja-build perl qt6-base-dev qt6-base-dev-tools googletest)
bash scripts/install_missing.sh "${pkgs[@]}" >/dev/null
stage "packages"

# --- Qt for Windows, built once ----------------------------------------------
# The very Qt the Linux build uses: Debian's source of the installed
# qt6-base-dev, so that Debian's host tools match it.
qt_deb_version=$(dpkg-query -W -f='${Version}' qt6-base-dev)
qt_version=${qt_deb_version#*:}
qt_version=${qt_version%%[+~-]*}
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
toolchain=$tree/cmake/mingw64-toolchain.cmake
qt_options=(
  -G Ninja
  -DCMAKE_BUILD_TYPE=Release
  -DBUILD_SHARED_LIBS=ON
  -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF
  -DQT_BUILD_MANUAL_TESTS=OFF
  # Core, Gui, Widgets, PrintSupport and Test; nothing the program does not use.
  -DFEATURE_gui=ON -DFEATURE_widgets=ON -DFEATURE_printsupport=ON -DFEATURE_testlib=ON
  -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF -DFEATURE_vulkan=OFF
  -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF
  -DFEATURE_icu=OFF -DFEATURE_pkg_config=OFF -DFEATURE_fontconfig=OFF
  # Debian's source leaves out the tablet header wintab.h.
  -DFEATURE_tabletevent=OFF
  # 6.4's Windows platform plugin does not compile without OpenGL; dynamic
  # OpenGL picks the system's at run time.
  -DFEATURE_opengl=ON -DINPUT_opengl=dynamic
  -DFEATURE_directwrite=ON
  -DFEATURE_style_windows=ON -DFEATURE_style_windowsvista=ON
  # Bundled, never the build machine's.
  -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_png=OFF
  -DFEATURE_system_jpeg=OFF
  -DFEATURE_harfbuzz=ON -DFEATURE_system_harfbuzz=OFF
  -DFEATURE_freetype=ON -DFEATURE_system_freetype=OFF
)
# The cache's name holds what makes it: Qt's version, its options, the
# toolchain file and the compiler.
qt_hash=$( { printf '%s\n' "$qt_deb_version" "${qt_options[@]}"; cat "$toolchain";
             x86_64-w64-mingw32-g++-posix --version | head -1; } | sha256sum | cut -c1-10)
cache_root="${XDG_CACHE_HOME:-$HOME/.cache}/vardenel"
qt_dir="$cache_root/qt-$qt_version-mingw64-$qt_hash"

if [ -f "$qt_dir/lib/cmake/Qt6/Qt6Config.cmake" ]; then
  echo "Qt $qt_version for Windows: $qt_dir (cached)"
else
  mkdir -p "$cache_root"
  # The source: Debian's qt6-base, of the installed version, which needs a
  # deb-src entry for this machine's suite.
  src_dir="$cache_root/src/qt6-base-$qt_deb_version"
  if [ ! -f "$src_dir/CMakeLists.txt" ]; then
    have_source() {
      apt-cache showsrc --only-source qt6-base 2>/dev/null | grep -qx "Version: $qt_deb_version"
    }
    if ! have_source; then
      suite=$(. /etc/os-release && echo "$VERSION_CODENAME")
      list=/etc/apt/sources.list.d/vardenel-deb-src.sources
      # A deb-src entry for the suite in either format: one-line (.list) or
      # deb822 (.sources) stanzas.
      has_deb_src=false
      if grep -hsE '^[[:space:]]*deb-src[[:space:]]' /etc/apt/sources.list /etc/apt/sources.list.d/*.list \
           | grep -qE "[[:space:]]$suite[[:space:]]"; then
        has_deb_src=true
      fi
      for f in /etc/apt/sources.list.d/*.sources; do
        [ -f "$f" ] || continue
        if awk -v suite="$suite" '
             BEGIN { RS = "" }
             /(^|\n)Types:[^\n]*deb-src/ && $0 ~ ("(^|\n)Suites:[^\n]*[ \t]" suite "([ \t]|\n|$)") \
               && $0 !~ /(^|\n)Enabled:[ \t]*no/ { found = 1 }
             END { exit !found }' "$f"; then
          has_deb_src=true
        fi
      done
      if ! $has_deb_src && [ ! -e "$list" ]; then
        echo "Adding the sources of Debian $suite for apt-get source: $list"
        printf '%s\n' "Types: deb-src" "URIs: http://deb.debian.org/debian" \
          "Suites: $suite $suite-updates" "Components: main" \
          "Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg" | $SUDO tee "$list" >/dev/null
      fi
      $SUDO apt-get update -qq
      have_source || { echo "apt-get source cannot find qt6-base $qt_deb_version" >&2; exit 1; }
    fi
    # Fetched and unpacked beside its place, moved there whole.
    rm -rf "$src_dir.partial"
    mkdir -p "$src_dir.partial"
    (cd "$src_dir.partial" && apt-get source -qq "qt6-base=$qt_deb_version" >/dev/null)
    unpacked=$(find "$src_dir.partial" -mindepth 1 -maxdepth 1 -type d -name 'qt6-base-*')
    mv "$unpacked" "$src_dir"
    rm -rf "$src_dir.partial"
  fi
  stage "Qt source"

  # Built beside the cache and installed (under DESTDIR, so that Qt knows its
  # own final place) into a folder beside it, then moved into its place only
  # once installed whole: a cut build is never taken for one. A cut build's
  # folder is taken up again by the next run.
  build_dir="$qt_dir.build"
  partial="$qt_dir.partial"
  cmake -S "$src_dir" -B "$build_dir" "${qt_options[@]}" \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR="/usr/lib/$multiarch/cmake" \
    -DCMAKE_INSTALL_PREFIX="$qt_dir" >"$cache_root/qt-configure.log" 2>&1 \
    || { tail -40 "$cache_root/qt-configure.log" >&2; exit 1; }
  stage "Qt configure (log: $cache_root/qt-configure.log)"
  cmake --build "$build_dir" --parallel "$jobs" >"$cache_root/qt-build.log" 2>&1 \
    || { grep -A20 '^FAILED' "$cache_root/qt-build.log" | head -60 >&2; tail -5 "$cache_root/qt-build.log" >&2; exit 1; }
  stage "Qt build (log: $cache_root/qt-build.log)"
  rm -rf "$partial"
  DESTDIR="$partial" cmake --install "$build_dir" >/dev/null
  # Whatever lies at the cache's place is no whole cache (checked above).
  rm -rf "$qt_dir"
  mv "$partial$qt_dir" "$qt_dir"
  rm -rf "$partial"
  rm -rf "$build_dir"
  stage "Qt install"
fi

# --- GoogleTest for Windows, built once -----------------------------------------
# From Debian's source of the GoogleTest the Linux build uses, installed whole
# beside Qt in the cache, as Qt is.
gtest_deb_version=$(dpkg-query -W -f='${Version}' googletest)
gtest_version=${gtest_deb_version#*:}
gtest_version=${gtest_version%%[+~-]*}
gtest_options=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_GMOCK=OFF -DINSTALL_GTEST=ON)
gtest_hash=$( { printf '%s\n' "$gtest_deb_version" "${gtest_options[@]}"; cat "$toolchain";
                x86_64-w64-mingw32-g++-posix --version | head -1; } | sha256sum | cut -c1-10)
gtest_dir="$cache_root/googletest-$gtest_version-mingw64-$gtest_hash"
if [ -f "$gtest_dir/lib/cmake/GTest/GTestConfig.cmake" ]; then
  echo "GoogleTest $gtest_version for Windows: $gtest_dir (cached)"
else
  gtest_build="$gtest_dir.build"
  partial="$gtest_dir.partial"
  rm -rf "$gtest_build" "$partial"
  cmake -S /usr/src/googletest -B "$gtest_build" "${gtest_options[@]}" \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_INSTALL_PREFIX="$gtest_dir" \
    >"$cache_root/googletest-build.log" 2>&1 \
    && cmake --build "$gtest_build" --parallel "$jobs" >>"$cache_root/googletest-build.log" 2>&1 \
    && DESTDIR="$partial" cmake --install "$gtest_build" >>"$cache_root/googletest-build.log" 2>&1 \
    || { tail -40 "$cache_root/googletest-build.log" >&2; exit 1; }
  rm -rf "$gtest_dir"
  mv "$partial$gtest_dir" "$gtest_dir"
  rm -rf "$partial" "$gtest_build"
fi
stage "GoogleTest (log: $cache_root/googletest-build.log)"

# --- The program and its tests for Windows ----------------------------------------
# Qt's host tools (moc, rcc, uic) are the system's, of the same version.
build=$tree/build-windows
launcher=()
if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
cmake -S "$tree" -B "$build" -G Ninja "${launcher[@]}" \
  -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DCMAKE_PREFIX_PATH="$qt_dir;$gtest_dir" \
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR="/usr/lib/$multiarch/cmake" \
  -DVARDENEL_TESTS=ON -DVARDENEL_WERROR=ON \
  -DCMAKE_CROSSCOMPILING_EMULATOR=wine >/dev/null
stage "configure"
# The program and every test program.
cmake --build "$build" --parallel "$jobs"
stage "build"

# --- The tests under Wine ----------------------------------------------------------
# A Wine prefix of its own in the build folder, never the user's ~/.wine; no
# display (the tests run offscreen), no Mono or Gecko installer asked for.
# Wine passes no QT_* variable on to a Windows program, but passes
# WINEQT_<name> as QT_<name>: Qt runs offscreen, as in the Linux tests, with
# the IPA fonts the sheets are drawn in (the offscreen platform finds fonts
# only in the folder QT_QPA_FONTDIR names). The DLLs come from Qt for Windows
# and the MinGW runtime.
export WINEPREFIX="$build/wine" WINEDEBUG=-all WINEQT_QPA_PLATFORM=offscreen
unset DISPLAY WAYLAND_DISPLAY
winpath() { printf 'Z:%s' "${1//\//\\}"; }
fonts="$build/fonts"
mkdir -p "$fonts"
for f in /usr/share/fonts/opentype/ipafont-mincho/ipam.ttf /usr/share/fonts/opentype/ipafont-mincho/ipamp.ttf \
         /usr/share/fonts/opentype/ipafont-gothic/ipag.ttf /usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf; do
  cp -u "$(realpath "$f")" "$fonts/$(basename "$f")"
done
export WINEQT_QPA_FONTDIR
WINEQT_QPA_FONTDIR=$(winpath "$fonts")
runtime_dirs=("$qt_dir/bin"
              "$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=libstdc++-6.dll)")"
              "$(dirname "$(realpath "$(x86_64-w64-mingw32-g++-posix -print-file-name=libwinpthread-1.dll)")")")
WINEPATH=""
for d in "${runtime_dirs[@]}"; do WINEPATH+="${WINEPATH:+;}$(winpath "$d")"; done
export WINEPATH
# Wine keeps its server's socket in TMPDIR: a folder that is there.
if [ -n "${TMPDIR:-}" ] && [ ! -d "$TMPDIR" ]; then unset TMPDIR; fi
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  WINEDLLOVERRIDES="mscoree,mshtml=" wineboot --init >"$build/wineboot.log" 2>&1 \
    || { tail -20 "$build/wineboot.log" >&2; exit 1; }
  wineserver -w
  stage "Wine prefix"
fi
# What the tests and Qt put in the temporary folder lies in the build folder,
# fresh for each run: Wine takes the temporary folder from the prefix's
# registry, never from the Unix TMPDIR.
scratch="$build/tmp"
rm -rf "$scratch"
mkdir -p "$scratch"
# The same folder is the network share \\vardenel\tmp (Wine takes
# \\server\share from dosdevices/unc/server/share), so that a test reaches
# its own scratch folder by a network path too, and nothing else.
mkdir -p "$WINEPREFIX/dosdevices/unc/vardenel"
ln -sfn "$scratch" "$WINEPREFIX/dosdevices/unc/vardenel/tmp"
for v in TEMP TMP; do
  wine reg add 'HKCU\Environment' /v "$v" /t REG_SZ /d "$(winpath "$scratch")" /f >/dev/null 2>&1 \
    || { echo "Wine's temporary folder could not be set to $scratch" >&2; exit 1; }
done
# Windows are made though none is shown: Wine's null graphics driver stands
# in for a display. The tests' own windows are Qt's offscreen ones; a test
# that starts the program with Qt's Windows platform finds its message box
# there. Taken by the next Wine session, which the tests begin.
wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /t REG_SZ /d null /f >"$build/wine-drivers.log" 2>&1 \
  || { cat "$build/wine-drivers.log" >&2; echo "Wine's graphics driver could not be set to null" >&2; exit 1; }
wineserver -w
# No test reaches the machine's printers: Wine's printers come from the
# printer system (CUPS), asked here at a socket nobody listens on.
export CUPS_SERVER="$scratch/no-printers.sock"
# Every test program, as on Linux: in its shards, each run by ctest through
# wine. A test that needs what only Linux has here says so and is skipped.
status=0
ctest --test-dir "$build" --output-on-failure --no-tests=error --parallel "$jobs" --timeout 3600 || status=$?
wineserver -w
stage "tests under Wine"
if [ "$status" -ne 0 ]; then
  # What each failed test said, kept for good: ctest's own log of the run
  # (Testing/Temporary/LastTest.log) is written anew by the next one. A
  # folder per failed run, named by its time, in build-windows/test-failures:
  # <test>.log for each test that did not pass, and ctest's whole log.
  mkdir -p "$build/test-failures"
  kept=$(mktemp -d "$build/test-failures/$(date -u +%Y%m%dT%H%M%SZ)-XXXX")
  log="$build/Testing/Temporary/LastTest.log"
  if [ -f "$log" ]; then
    cp "$log" "$kept/LastTest.log"
    cp "$build/Testing/Temporary/LastTestsFailed.log" "$kept/" 2>/dev/null || true
    awk -v kept="$kept" '
      /^[0-9]+\/[0-9]+ Testing: / { name = $3; text = ""; inside = 1 }
      inside { text = text $0 "\n" }
      inside && index($0, "\"" name "\" time elapsed:") == 1 {
        if (text !~ /\nTest Passed\.\n/) {
          file = name; gsub(/[^A-Za-z0-9._-]/, "_", file)
          printf "%s", text > (kept "/" file ".log"); close(kept "/" file ".log")
        }
        inside = 0
      }' "$log"
  fi
  echo "Tests failed under Wine; what each failed test said is kept in $kept" >&2
  exit "$status"
fi

# --- The installer ---------------------------------------------------------------
# The program with its DLLs, fonts, translations and guide, staged in
# build-windows/package/Vardenel and made into the installer by makensis
# (packaging/windows/), by the installer's tests (Installer.*), which then
# install and uninstall it under Wine in fresh prefixes of their own: with /S,
# and over an earlier release while that program runs.
# Where the tests above did not run them (ctest's log of its last run names
# every test it ran), they run here.
installer=$(sed -n 's/^VARDENEL_INSTALLER:INTERNAL=//p' "$build/CMakeCache.txt")
if ! grep -qx '[0-9]*/[0-9]* Test: Installer\.IsMade' "$build/Testing/Temporary/LastTest.log" 2>/dev/null; then
  ctest --test-dir "$build" --output-on-failure --no-tests=error -R '^Installer\.' \
    || { echo "The installer could not be made or failed its test" >&2; exit 1; }
fi
[ -f "$installer" ] || { echo "No installer at $installer" >&2; exit 1; }
stage "installer"
echo "$installer"
