#!/usr/bin/env bash
# Checks the program as it is installed, from a built folder (default
# build-tests, which the test command has built):
# - installs it into a scratch folder (DESTDIR, prefix /usr), checks the
#   files, the licence (COPYING and the DEP-5 copyright file), the icons (with
#   alpha), the desktop entry (desktop-file-validate), the AppStream file, the
#   manual pages' sections (English, and Japanese where man finds it under a
#   Japanese locale) and the guide with every picture it shows, where the
#   program's data lies and linked from the documentation folder;
# - runs the installed vardenel with the source and build folders out of reach
#   (hidden under an empty folder where a private mount can be made, and in
#   any case no RPATH and no library from them): --help, --version and an
#   unknown argument with no display, Qt's options in a few spellings, a data
#   folder it cannot use; then the whole program offscreen on a scratch data
#   folder, driven through its windows (tests/installed): a new job, a case
#   calculated and stored, the item's sheets printed to a PDF, the guide
#   asked for from the help menu (the installed one); then, on a
#   virtual X server where there is one, its window's class against the menu
#   entry's StartupWMClass, and the line on stderr while the box waits;
# - makes the Debian package from the same build (scripts/package.sh) and
#   checks its contents and fields, and lintian (no error, no warning).
set -euo pipefail
trap 'echo "check_install: failed at line $LINENO" >&2' ERR
cd "$(dirname "$0")/.."
src=$PWD
build=$(cd "${1:-build-tests}" && pwd)
id=io.github.vardenel.Vardenel
# The product's version, as designed, and this release of it: the top entry of
# the change log, the one place it is kept, which every place below must tell.
product=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
version=$(dpkg-parsechangelog -l "$src/packaging/changelog" -S Version)
case "$version" in "$product".[1-9]*) ;; *) echo "check_install: the change log's release $version is no release of $product" >&2; exit 1 ;; esac
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
case "$scratch/" in "$src/"* | "$build/"*) echo "the scratch folder lies in the tree" >&2; exit 1 ;; esac
fail() { echo "check_install: $*" >&2; exit 1; }
# Every start of the program has a time limit, so that a fault that hangs it
# fails this script instead of hanging the test command: limited SECONDS WHAT
# COMMAND... runs COMMAND, ends it at the limit (TERM, KILL 5 s later) and
# then says so on the script's own stderr (fd 3: also where the run's stderr
# is captured); WHAT empty where running to the limit is what is checked.
exec 3>&2
limit=30
limited() {
  local seconds=$1 what=$2 rc=0
  shift 2
  timeout -k 5 "$seconds" "$@" || rc=$?
  if [ -n "$what" ] && { [ "$rc" = 124 ] || [ "$rc" = 137 ]; }; then
    echo "check_install: $what was still running after $seconds s and was ended" >&3
  fi
  return "$rc"
}
has() { grep -qF -- "$2" <<<"$1" || fail "$3: no \"$2\" in: $1"; }

root="$scratch/root"
DESTDIR="$root" cmake --install "$build" --prefix /usr >/dev/null
bin="$root/usr/bin/vardenel"
files=(usr/bin/vardenel "usr/share/applications/$id.desktop" "usr/share/metainfo/$id.metainfo.xml"
       usr/share/man/man1/vardenel.1.gz usr/share/man/ja/man1/vardenel.1.gz
       usr/share/doc/vardenel/changelog.gz usr/share/doc/vardenel/copyright usr/share/vardenel/guide/index.html)
# Every picture the guide shows; the guide is the Linux edition alone.
guide="$root/usr/share/vardenel/guide/index.html"
if [ -f "$guide" ]; then
  has "$(cat "$guide")" "sudo apt-get install" "the installed guide"
  ! grep -qE '%APPDATA%|<template|<!--/?linux-->' "$guide" || fail "the installed guide holds the Windows edition or its marks"
  pictures=$(grep -o '<img src="[^"]*"' "$guide" | sed 's/<img src="//; s/"$//')
  [ -n "$pictures" ] || fail "the guide shows no picture"
  for picture in $pictures; do
    files+=("usr/share/vardenel/guide/$picture")
    if [ -f "$root/usr/share/vardenel/guide/$picture" ]; then
      has "$(file -b "$root/usr/share/vardenel/guide/$picture")" "PNG image data" "the guide's $picture"
    fi
  done
fi
# The documentation folder links to the guide, relatively, so that the link
# holds under any prefix and in the package.
guide_link=usr/share/doc/vardenel/guide
guide_target=../../vardenel/guide
[ -L "$root/$guide_link" ] || fail "$guide_link is not a link to the guide"
[ "$(readlink "$root/$guide_link")" = "$guide_target" ] ||
  fail "$guide_link links to $(readlink "$root/$guide_link"), not $guide_target"
[ -f "$root/$guide_link/index.html" ] || fail "$guide_link leads to no guide"
for size in 16 22 24 32 48 64 128 256; do
  png="usr/share/icons/hicolor/${size}x$size/apps/$id.png"
  files+=("$png")
  # With an alpha channel: no white corners on a dark panel.
  if [ -f "$root/$png" ]; then has "$(file -b "$root/$png")" "PNG image data, $size x $size, 8-bit/color RGBA" "icon $size"; fi
done
for f in "${files[@]}"; do [ -f "$root/$f" ] || fail "not installed: $f"; done

# The licence: the full text in the source, stated machine-readably in the package.
has "$(head -3 "$src/COPYING")" "GNU GENERAL PUBLIC LICENSE" "COPYING"
has "$(head -3 "$src/COPYING")" "Version 3, 29 June 2007" "COPYING"
if [ -f /usr/share/common-licenses/GPL-3 ]; then
  cmp -s "$src/COPYING" /usr/share/common-licenses/GPL-3 || fail "COPYING is not the GPL version 3 text"
fi
copyright=$(cat "$root/usr/share/doc/vardenel/copyright")
for line in "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" "Upstream-Name: Vardenel" \
            "Files: *" "License: GPL-3.0-or-later" "/usr/share/common-licenses/GPL-3"; do
  has "$copyright" "$line" "the copyright file"
done
desktop-file-validate "$root/usr/share/applications/$id.desktop" || fail "desktop-file-validate"
entry=$(cat "$root/usr/share/applications/$id.desktop")
for line in "Exec=vardenel" "Icon=$id" "Name[ja]=" "Comment[ja]=" "Categories=Science;Engineering;" \
            "StartupNotify=true" "StartupWMClass="; do
  has "$entry" "$line" "the desktop entry"
done
wmclass=$(sed -n 's/^StartupWMClass=//p' <<<"$entry")
manual=$(zcat "$root/usr/share/man/man1/vardenel.1.gz")
grep -qE '^\.TH VARDENEL 1 "[0-9]{4}-[0-9]{2}-[0-9]{2}" "Vardenel '"$version"'"' <<<"$manual" ||
  fail "the manual page has no date or version: $(head -1 <<<"$manual")"
for section in NAME SYNOPSIS DESCRIPTION OPTIONS "EXIT STATUS" ENVIRONMENT FILES "SEE ALSO"; do
  grep -qx "\.SH \"\?$section\"\?" <<<"$manual" || fail "the manual page has no $section"
done
for word in XDG_DATA_HOME LC_ALL LC_MESSAGES LANG LANGUAGE DataFile .lock .commit CP932 "CR LF" .pdf; do
  has "$manual" "$word" "the manual page"
done
# The Japanese page: where man looks under a Japanese locale, and the English
# one under any other; the same sections and files, in Japanese.
for lang in ja_JP.UTF-8 C; do
  want="$root/usr/share/man/man1/vardenel.1.gz"
  [ "$lang" = C ] || want="$root/usr/share/man/ja/man1/vardenel.1.gz"
  found=$(MANPATH="$root/usr/share/man" man -L "$lang" -w vardenel 2>/dev/null) || fail "man -L $lang finds no page"
  [ "$found" = "$want" ] || fail "man -L $lang finds $found, not $want"
done
manual_ja=$(zcat "$root/usr/share/man/ja/man1/vardenel.1.gz")
grep -qE '^\.TH VARDENEL 1 "[0-9]{4}-[0-9]{2}-[0-9]{2}" "Vardenel '"$version"'"' <<<"$manual_ja" ||
  fail "the Japanese manual page has no date or version: $(head -1 <<<"$manual_ja")"
for section in 名前 書式 説明 オプション 終了ステータス 環境変数 ファイル 関連項目; do
  grep -qx "\.SH $section" <<<"$manual_ja" || fail "the Japanese manual page has no $section"
done
for word in XDG_DATA_HOME LC_ALL LC_MESSAGES LANG LANGUAGE DataFile .lock .commit .own-files CP932 "CR LF" .pdf \
            guide/index.html; do
  has "$manual_ja" "$word" "the Japanese manual page"
done
# As man shows it: no warning from groff, and its text in Japanese.
shown=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 "$root/usr/share/man/ja/man1/vardenel.1.gz" 2>&1 >/dev/null)
[ -z "$shown" ] || fail "groff warns on the Japanese manual page: $shown"
shown=$(LC_ALL=C.UTF-8 MANWIDTH=80 man -E UTF-8 -l "$root/usr/share/man/ja/man1/vardenel.1.gz" 2>/dev/null | sed 's/.\x08//g')
has "$shown" "鉄骨造の二次部材の設計" "the Japanese manual page as man shows it"
# No space between two Japanese words where the source only broke its line,
# and no bracket closed in another width than it opened.
if grep -nP '[\p{Han}\p{Hiragana}\p{Katakana}ー、。（）「」] +[\p{Han}\p{Hiragana}\p{Katakana}ー（「]' <<<"$shown"; then
  fail "the Japanese manual page has a space inside a Japanese sentence"
fi
if grep -nP '\([^()（）]*）|（[^()（）]*\)' <<<"$shown"; then fail "the Japanese manual page closes a bracket in another width"; fi
# The installed change log is whole as dpkg reads it, and each release in it
# is later than the one below it, and later than the plain product version
# every build called itself before releases were numbered: apt upgrades every
# earlier release to this one.
zcat "$root/usr/share/doc/vardenel/changelog.gz" >"$scratch/changelog"
[ "$(dpkg-parsechangelog -l "$scratch/changelog" -S Version 2>&1)" = "$version" ] ||
  fail "the installed change log does not name $version first: $(dpkg-parsechangelog -l "$scratch/changelog" 2>&1 | head -3)"
releases=$(dpkg-parsechangelog -l "$scratch/changelog" --all --format rfc822 | sed -n 's/^Version: //p')
dpkg --compare-versions "$product" lt "$version" || fail "$version is not later than $product, which earlier builds called themselves"
newer=""
for r in $releases; do
  [ -z "$newer" ] || dpkg --compare-versions "$r" lt "$newer" || fail "the change log's $r is not earlier than $newer above it"
  newer=$r
done
appstreamcli validate --no-net "$root/usr/share/metainfo/$id.metainfo.xml" >/dev/null || fail "appstreamcli validate"
metainfo=$(cat "$root/usr/share/metainfo/$id.metainfo.xml")
for tag in "<release version=\"$version\"" "<project_license>GPL-3.0-or-later</project_license>" "<metadata_license>" \
           "<developer_name>" "<description>"; do
  has "$metainfo" "$tag" "the metainfo"
done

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
# Qt's runtime folder, which it would otherwise make in /tmp.
export XDG_RUNTIME_DIR="$scratch/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
# No display, no desktop: the answers must come before any window is made.
bare() {
  local lang=$1
  shift
  (cd "$scratch" && limited "$limit" "vardenel $*" env -i PATH=/usr/bin:/bin HOME="$home" LANG="$lang" \
     XDG_RUNTIME_DIR="$XDG_RUNTIME_DIR" "${hide[@]}" "$bin" "$@")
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
[ "$out" = "Vardenel　Version $product　リリース $version" ] || fail "--version (ja): $out"
rc=0
out=$(bare C.UTF-8 --bogus 2>&1 >/dev/null) || rc=$?
[ "$rc" = 2 ] || fail "an unknown argument ended with status $rc, not 2"
[ "$out" = "vardenel: unknown argument: --bogus (see vardenel --help)" ] || fail "an unknown argument: $out"
rc=0
out=$(bare ja_JP.UTF-8 --bogus 2>&1 >/dev/null) || rc=$?
[ "$rc" = 2 ] || fail "an unknown argument (ja) ended with status $rc, not 2"
[ "$out" = "vardenel: 使えない引数です: --bogus（使い方: vardenel --help）" ] || fail "an unknown argument (ja): $out"
# Qt's options in the spellings Qt takes (the unit tests hold the whole
# table), and a second --data refused.
for spelling in "-style=fusion" "--style=fusion" "-style fusion" "--style fusion" "-platform offscreen" "-reverse"; do
  # shellcheck disable=SC2086
  out=$(bare C.UTF-8 $spelling --version) || fail "$spelling --version ended with status $?"
  [ "$out" = "Vardenel $version" ] || fail "$spelling --version: $out"
done
rc=0
out=$(bare C.UTF-8 --data "$scratch/a" --data="$scratch/b" 2>&1 >/dev/null) || rc=$?
[ "$rc" = 2 ] && [ "$out" = "vardenel: --data may be given only once. (see vardenel --help)" ] ||
  fail "a second --data: status $rc, $out"
# A data folder the program cannot use: one line at once and status 2, with
# no window to wait in.
touch "$scratch/not-a-folder"
for lang in C.UTF-8 ja_JP.UTF-8; do
  rc=0
  out=$(bare "$lang" -platform offscreen --data "$scratch/not-a-folder" 2>&1 >/dev/null) || rc=$?
  [ "$rc" = 2 ] || fail "a file as the data folder ($lang): status $rc"
  [ "$(grep -c . <<<"$out")" = 1 ] || fail "a file as the data folder ($lang): $out"
done
has "$out" "vardenel: データフォルダ「$scratch/not-a-folder」はフォルダではなくファイルです。" "a file as the data folder"
# A folder this user cannot write is of no use where it holds no job; one
# that holds jobs opens them to read and print. Read-only through a bind
# mount, as permissions do not stop root.
if unshare -m true 2>/dev/null; then
  mkdir -p "$scratch/ro-empty" "$scratch/ro-jobs"
  printf ' 0 \r\n' >"$scratch/ro-jobs/J"
  # readonly_run SECONDS WHAT FOLDER ARGS...: the program on FOLDER, read-only.
  readonly_run() {
    local seconds=$1 what=$2 folder=$3
    shift 3
    (cd "$scratch" && limited "$seconds" "$what" env -i PATH=/usr/bin:/bin HOME="$home" LANG=C.UTF-8 \
       XDG_RUNTIME_DIR="$XDG_RUNTIME_DIR" unshare -m sh -c 'mount --bind "$0" "$0" && mount -o remount,ro,bind "$0" &&
       exec "$@"' "$folder" "$bin" -platform offscreen --data "$folder" "$@")
  }
  rc=0
  out=$(readonly_run "$limit" "vardenel on a read-only folder without jobs" "$scratch/ro-empty" 2>&1 >/dev/null) || rc=$?
  [ "$rc" = 2 ] && [ "$out" = "vardenel: cannot write in the data folder $scratch/ro-empty." ] ||
    fail "a read-only folder without jobs: status $rc, $out"
  rc=0
  # Still running after 3 s: started.
  readonly_run 3 "" "$scratch/ro-jobs" >/dev/null 2>&1 || rc=$?
  [ "$rc" = 124 ] || fail "a read-only folder of jobs did not start: status $rc"
  echo "installed: a read-only data folder refused where it holds no job, started where it holds one"
fi
echo "installed: --help, --version, an unknown argument, Qt's options and an unusable data folder answered"

# The whole program, driven through its windows; no printer can be reached, so
# the sheets go to the PDF the program proposes in the documents folder.
data="$scratch/data"
job="据付確認"
log="$scratch/drive.log"
# The desktop's opener, which the program starts for the guide: a stand-in
# that says which page it was given and opens no browser.
mkdir -p "$scratch/opener"
cat >"$scratch/opener/xdg-open" <<'EOF'
#!/bin/sh
printf 'drive: the guide opened: %s\n' "$1" >&2
: >"$VARDENEL_DRIVE_OPENED"
EOF
chmod +x "$scratch/opener/xdg-open"
if ! (cd "$scratch" && limited 120 "the driven run" env HOME="$home" XDG_CONFIG_HOME="$home/.config" \
      XDG_DATA_HOME="$home/.local/share" CUPS_SERVER="$scratch/no-printers.sock" QT_QPA_PLATFORM=offscreen \
      PATH="$scratch/opener:$PATH" VARDENEL_DRIVE_OPENED="$scratch/guide-opened" \
      VARDENEL_DRIVE_JOB="$job" LD_PRELOAD="$scratch/libvardenel_drive_installed.so" "${hide[@]}" "$bin" \
      -style=fusion --data "$data" >"$log" 2>&1); then
  cat "$log" >&2
  fail "the driven run failed"
fi
grep -q "^drive: done" "$log" || { cat "$log" >&2; fail "the driven run did not finish"; }
[ -f "$data/$job" ] || fail "no job file"
[ -s "$data/DataFile/${job}_Doubuti.text" ] || fail "no stored girt case"
pdf=$(find "$home/Documents" -name '*.pdf' | head -1)
[ -n "$pdf" ] || { cat "$log" >&2; fail "no PDF printed"; }
has "$(pdftotext "$pdf" - 2>/dev/null)" "胴縁の設計" "the printed PDF"
guide_asked=$(sed -n 's/^drive: the guide opened: //p' "$log")
[ "$guide_asked" = "$guide" ] || { cat "$log" >&2; fail "the help menu opened \"$guide_asked\", not the installed guide $guide"; }
echo "installed: a job entered, a girt case stored, its sheet printed to $(basename "$pdf"), the installed guide opened"

# On a virtual X server: the window's class is the one the menu entry names,
# so that a desktop matches the running window to its entry; and with a data
# folder it cannot use, the line is on stderr while the box still waits.
if command -v xvfb-run >/dev/null && command -v xwininfo >/dev/null; then
  cat >"$scratch/on-x.sh" <<'EOS'
#!/bin/sh
# on-x.sh LOG MODE PROGRAM ARGS...: starts the program, waits for what MODE
# asks for, prints it and ends the program.
log=$1 mode=$2
shift 2
"$@" 2>"$log" &
pid=$!
for _ in $(seq 100); do
  case $mode in
    class) found=$(xwininfo -root -tree | grep -o '("[^"]*" "[^"]*")' | head -1) ;;
    # The box is the program's only window here.
    box) found=$(if [ -s "$log" ] && kill -0 "$pid" 2>/dev/null && xwininfo -root -tree | grep -q '("vardenel" '; then
                   cat "$log"; fi) ;;
  esac
  [ -n "$found" ] && break
  sleep 0.2
done
kill "$pid" 2>/dev/null
wait "$pid" 2>/dev/null
echo "$found"
EOS
  onx() {
    (cd "$scratch" && limited 60 "the run on X ($2)" env -i PATH=/usr/bin:/bin HOME="$home" LANG=C.UTF-8 \
       TMPDIR="$scratch" CUPS_SERVER="$scratch/no-printers.sock" XDG_RUNTIME_DIR="$XDG_RUNTIME_DIR" \
       xvfb-run -a sh "$scratch/on-x.sh" "$@")
  }
  class=$(onx "$scratch/x.log" class "${hide[@]}" "$bin" -style=fusion --data "$scratch/x-data")
  [ "$class" = "(\"vardenel\" \"$wmclass\")" ] ||
    { cat "$scratch/x.log" >&2; fail "the window's class $class, the entry's StartupWMClass $wmclass"; }
  out=$(onx "$scratch/box.log" box "${hide[@]}" "$bin" --data "$scratch/not-a-folder")
  [ "$out" = "vardenel: the data folder $scratch/not-a-folder is a file, not a folder." ] ||
    fail "an unusable data folder on X: not told on stderr while the box waits: $out"
  echo "installed: on X, the window's class $class matches StartupWMClass=$wmclass; an unusable data folder told while the box waits"
else
  echo "no xvfb-run or xwininfo: the window's class is not checked"
fi

# The package, from the same build.
deb=$(VARDENEL_PACKAGE_BUILD="$build" bash scripts/package.sh | tail -1)
[ -f "$deb" ] || fail "no package"
info=$(dpkg-deb -I "$deb")
[ "$(basename "$deb")" = "vardenel_${version}_$(dpkg --print-architecture).deb" ] || fail "the package's file: $(basename "$deb")"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "the package's version: $(dpkg-deb -f "$deb" Version)"
for field in "Package: vardenel" "Section: science" "Priority: optional" "Maintainer: " \
             "Description: secondary steel member design" " Its windows, messages and calculation sheets are in Japanese."; do
  has "$info" "$field" "the package's fields"
done
depends=$(dpkg-deb -f "$deb" Depends)
for dep in libqt6widgets6 libqt6printsupport6 libc6 fonts-ipafont-mincho fonts-ipafont-gothic qt6-translations-l10n; do
  has "$depends" "$dep" "Depends"
done
# Only VNC is in qt6-qpa-plugins; the X11 and offscreen plugins come with libqt6gui6.
if grep -q qt6-qpa-plugins <<<"$depends"; then fail "Depends names qt6-qpa-plugins, which the program does not use"; fi
contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
for f in "${files[@]}"; do has "$contents" "./$f" "the package's contents"; done
has "$(dpkg-deb -c "$deb" | grep '^l')" "./$guide_link -> $guide_target" "the package's link to the guide"
recommends=$(dpkg-deb -f "$deb" Recommends)
for opener in xdg-utils "firefox-esr | www-browser"; do has "$recommends" "$opener" "Recommends"; done
if grep -v -e '^\./$' -e '^\./usr/' <<<"$contents"; then fail "the package installs outside /usr"; fi
dpkg-deb -x "$deb" "$scratch/deb"
[ "$(limited "$limit" "the packaged vardenel --version" env -i LANG=C.UTF-8 "$scratch/deb/usr/bin/vardenel" --version)" = \
  "Vardenel $version" ] || fail "the packaged program"
# lintian, pedantic: no error and no warning (what it still says is shown).
lint=$(lintian -I --pedantic "$deb" 2>/dev/null) || fail "lintian failed: $lint"
if grep -E '^[EW]: ' <<<"$lint"; then fail "lintian reports errors or warnings"; fi
[ -z "$lint" ] || sed 's/^/lintian: /' <<<"$lint"
echo "package: $(basename "$deb"), $(grep -c . <<<"$contents") entries, depends on $depends, recommends $recommends"
