#!/usr/bin/env bash
# Checks the program as it is installed, from a built folder (default
# build-tests, which the test command has built):
# - installs it into a scratch folder (DESTDIR, prefix /usr), checks the
#   files, the desktop entry (desktop-file-validate), the AppStream file and
#   the manual page;
# - runs the installed vardenel with the source and build folders out of reach
#   (hidden under an empty folder where a private mount can be made, and in
#   any case no RPATH and no library from them): --help, --version and an
#   unknown argument with no display, then the whole program offscreen on a
#   scratch data folder, driven through its windows (tests/installed): a new
#   job, a case calculated and stored, the item's sheets printed to a PDF;
# - makes the Debian package from the same build (scripts/package.sh) and
#   checks its contents and fields.
set -euo pipefail
trap 'echo "check_install: failed at line $LINENO" >&2' ERR
cd "$(dirname "$0")/.."
src=$PWD
build=$(cd "${1:-build-tests}" && pwd)
id=io.github.vardenel.Vardenel
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
case "$scratch/" in "$src/"* | "$build/"*) echo "the scratch folder lies in the tree" >&2; exit 1 ;; esac
fail() { echo "check_install: $*" >&2; exit 1; }
has() { grep -qF -- "$2" <<<"$1" || fail "$3: no \"$2\" in: $1"; }

root="$scratch/root"
DESTDIR="$root" cmake --install "$build" --prefix /usr >/dev/null
bin="$root/usr/bin/vardenel"
files=(usr/bin/vardenel "usr/share/applications/$id.desktop" "usr/share/metainfo/$id.metainfo.xml"
       usr/share/man/man1/vardenel.1.gz usr/share/doc/vardenel/changelog.gz)
for size in 16 22 24 32 48 64 128 256; do
  png="usr/share/icons/hicolor/${size}x$size/apps/$id.png"
  files+=("$png")
  if [ -f "$root/$png" ]; then has "$(file -b "$root/$png")" "PNG image data, $size x $size" "icon $size"; fi
done
for f in "${files[@]}"; do [ -f "$root/$f" ] || fail "not installed: $f"; done
desktop-file-validate "$root/usr/share/applications/$id.desktop" || fail "desktop-file-validate"
entry=$(cat "$root/usr/share/applications/$id.desktop")
for line in "Exec=vardenel" "Icon=$id" "Name[ja]=" "Comment[ja]=" "Categories=Science;Engineering;"; do
  has "$entry" "$line" "the desktop entry"
done
has "$(zcat "$root/usr/share/man/man1/vardenel.1.gz")" ".TH VARDENEL 1" "the manual page"
has "$(zcat "$root/usr/share/doc/vardenel/changelog.gz")" "vardenel ($version) " "the change log"
appstreamcli validate --no-net "$root/usr/share/metainfo/$id.metainfo.xml" >/dev/null || fail "appstreamcli validate"
has "$(cat "$root/usr/share/metainfo/$id.metainfo.xml")" "<release version=\"$version\"" "the metainfo"

# Nothing the program loads may come from the tree.
if readelf -d "$bin" | grep -qE 'RPATH|RUNPATH'; then fail "the installed program carries a library path"; fi
if ldd "$bin" | grep -qF -e "$src" -e "$build"; then fail "the installed program loads a library from the tree"; fi

# The tree hidden where a private mount namespace can be had (root in CI).
cp "$build/tests/libvardenel_drive_installed.so" "$scratch/"
hide=()
if unshare -m true 2>/dev/null; then
  hide=(unshare -m sh -c 'mount -t tmpfs -o size=1m none "$1" && mount -t tmpfs -o size=1m none "$0" && shift &&
        exec "$@"' "$src" "$build")
  echo "the installed program runs with $src and $build hidden"
else
  echo "no private mount: the installed program runs with the tree in place (no RPATH, no library from it)"
fi
home="$scratch/home"
mkdir -p "$home/Documents"
# No display, no desktop: the answers must come before any window is made.
bare() {
  local lang=$1
  shift
  (cd "$scratch" && env -i PATH=/usr/bin:/bin HOME="$home" LANG="$lang" "${hide[@]}" "$bin" "$@")
}
out=$(bare C.UTF-8 --help) || fail "--help ended with status $?"
has "$out" "Usage: vardenel [--data DIR]" "--help"
has "$out" "$home/.local/share/Vardenel" "--help"
has "$out" "in Japanese" "--help"
out=$(bare ja_JP.UTF-8 --help) || fail "--help (ja) ended with status $?"
has "$out" "使い方: vardenel [--data フォルダ]" "--help (ja)"
has "$out" "$home/.local/share/Vardenel" "--help (ja)"
out=$(bare C.UTF-8 --version) || fail "--version ended with status $?"
[ "$out" = "Vardenel $version" ] || fail "--version: $out"
out=$(bare ja_JP.UTF-8 --version) || fail "--version (ja) ended with status $?"
[ "$out" = "Vardenel　Version $version" ] || fail "--version (ja): $out"
rc=0
out=$(bare C.UTF-8 --bogus 2>&1 >/dev/null) || rc=$?
[ "$rc" = 2 ] || fail "an unknown argument ended with status $rc, not 2"
[ "$out" = "vardenel: unknown argument: --bogus (see vardenel --help)" ] || fail "an unknown argument: $out"
out=$(bare ja_JP.UTF-8 --bogus 2>&1 >/dev/null) && fail "an unknown argument was taken"
[ "$out" = "vardenel: 使えない引数です: --bogus（使い方: vardenel --help）" ] || fail "an unknown argument (ja): $out"
echo "installed: --help, --version and an unknown argument answered"

# The whole program, driven through its windows; no printer can be reached, so
# the sheets go to the PDF the program proposes in the documents folder.
data="$scratch/data"
job="据付確認"
log="$scratch/drive.log"
if ! (cd "$scratch" && env HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" \
      CUPS_SERVER="$scratch/no-printers.sock" QT_QPA_PLATFORM=offscreen VARDENEL_DRIVE_JOB="$job" \
      LD_PRELOAD="$scratch/libvardenel_drive_installed.so" timeout 120 "${hide[@]}" "$bin" --data "$data" \
      >"$log" 2>&1); then
  cat "$log" >&2
  fail "the driven run failed"
fi
grep -q "^drive: done" "$log" || { cat "$log" >&2; fail "the driven run did not finish"; }
[ -f "$data/$job" ] || fail "no job file"
[ -s "$data/DataFile/${job}_Doubuti.text" ] || fail "no stored girt case"
pdf=$(find "$home/Documents" -name '*.pdf' | head -1)
[ -n "$pdf" ] || { cat "$log" >&2; fail "no PDF printed"; }
has "$(pdftotext "$pdf" - 2>/dev/null)" "胴縁の設計" "the printed PDF"
echo "installed: a job entered, a girt case stored, its sheet printed to $(basename "$pdf")"

# The package, from the same build.
deb=$(VARDENEL_PACKAGE_BUILD="$build" bash scripts/package.sh | tail -1)
[ -f "$deb" ] || fail "no package"
info=$(dpkg-deb -I "$deb")
for field in "Package: vardenel" "Version: $version" "Section: science" "Priority: optional" "Maintainer: " \
             "Description: secondary steel member design" " Its windows, messages and calculation sheets are in Japanese."; do
  has "$info" "$field" "the package's fields"
done
depends=$(dpkg-deb -f "$deb" Depends)
for dep in libqt6widgets6 libqt6printsupport6 libc6 fonts-ipafont-mincho fonts-ipafont-gothic qt6-translations-l10n \
           qt6-qpa-plugins; do
  has "$depends" "$dep" "Depends"
done
contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
for f in "${files[@]}"; do has "$contents" "./$f" "the package's contents"; done
if grep -v -e '^\./$' -e '^\./usr/' <<<"$contents"; then fail "the package installs outside /usr"; fi
dpkg-deb -x "$deb" "$scratch/deb"
[ "$(env -i LANG=C.UTF-8 "$scratch/deb/usr/bin/vardenel" --version)" = "Vardenel $version" ] || fail "the packaged program"
echo "package: $(basename "$deb"), $(grep -c . <<<"$contents") entries, depends on $depends"
