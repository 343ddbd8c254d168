#!/usr/bin/env bash
# The Windows installer under Wine, in a fresh Wine prefix of its own.
#
# fresh: for the user alone (/CurrentUser) and for all users (run as
# administrator, as Wine's user is), /S installs exactly the staged program,
# its Start menu entry 「Vardenel」 and its uninstall entry, named for whom it
# is installed; the installed program starts from its own folder alone; /S
# uninstalls exactly what was installed, leaving a file the engineer put in
# the program's folder, the data folder and the documents folder byte for
# byte as they were. The executable carries its version and its manifest;
# the installer, the exe, --version and 「アプリ」 name the release the
# change log names; the guide is the Windows edition.
#
# upgrade: over release 1.08's installer (made here from its script, with
# one file more than this release ships) while that program runs, this
# installer changes nothing: with /S it ends with status 32; run
# interactively it asks to close the program, changes nothing on Cancel and,
# once the program is closed, installs on Retry, leaving only this release's
# files. The uninstaller, while this release runs, does the same; once it is
# closed, /S leaves nothing of the program.
#
# Run as: windows_installer_test.sh fresh INSTALLER STAGE CHANGELOG PUBLISHER
#         windows_installer_test.sh upgrade INSTALLER STAGE CHANGELOG PUBLISHER MAKENSIS OLD_SCRIPT ICON ANSWER_BOX
set -euo pipefail
mode=$1 installer=$2 stage=$3 changelog=$4 publisher=$5
[ -f "$installer" ] || { echo "no installer at $installer" >&2; exit 1; }
# The release, as the change log's top entry names it: 1.08.N.
version=$(sed -n '1s/^vardenel (\([^)]*\)) .*/\1/p' "$changelog")
case "$version" in [0-9]*.[0-9]*.[1-9]*) ;; *) echo "the change log names no release: $(head -1 "$changelog")" >&2; exit 1 ;; esac

scratch=$(mktemp -d "${TMPDIR:-/tmp}/windows-installer.XXXXXX")
# Wine links the prefix's user folders (Documents, ...) to the home folder's:
# a home of its own keeps every file the test makes inside its scratch folder.
export HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/home/.config" XDG_DATA_HOME="$scratch/home/.local/share"
mkdir -p "$HOME/Documents"
export WINEPREFIX="$scratch/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# Wine's server keeps its socket in the temporary folder.
export TMPDIR="$scratch/tmp"
mkdir -p "$TMPDIR"
unset DISPLAY WAYLAND_DISPLAY WINEPATH
cleanup() { wineserver -k 2>/dev/null || true; rm -rf "$scratch"; }
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

wineboot --init >"$scratch/wineboot.log" 2>&1 || { tail -20 "$scratch/wineboot.log" >&2; exit 1; }
wineserver -w
# A Windows folder of this prefix as a path here; asked again where a
# machine under load gives no answer the first time.
folder() {
  local f
  for _ in 1 2 3; do
    f=$(winepath -u "$(wine cmd /c echo "%$1%" 2>/dev/null | tr -d '\r')" 2>/dev/null)
    [ -d "$f" ] && break
    sleep 1
  done
  echo "$f"
}
appdata=$(folder APPDATA)
localappdata=$(folder LOCALAPPDATA)
programfiles=$(folder ProgramW6432)
documents="$(folder USERPROFILE)/Documents"
[ -d "$appdata" ] && [ -d "$localappdata" ] && [ -d "$programfiles" ] ||
  fail "the prefix has no user folders: '$appdata', '$localappdata', '$programfiles'"
case "$(realpath "$documents")" in "$(realpath "$scratch")"/*) ;; *) fail "Documents lies outside the scratch folder: $documents" ;; esac

# What the engineer has before the install: jobs in the data folder, a PDF in
# the documents folder.
data="$appdata/Vardenel"
mkdir -p "$data/DataFile" "$documents"
printf '"工場棟"\r\n' | iconv -f UTF-8 -t CP932 >"$data/工場棟"
printf '1\r\n' >"$data/DataFile/工場棟_G"
printf '%%PDF-1.4\n' >"$documents/工場棟_胴縁.pdf"
snapshot() { (cd "$1" && find . -printf '%p %y %s %m\n' | LC_ALL=C sort && find . -type f -exec sha256sum {} + | LC_ALL=C sort); }
data_before=$(snapshot "$data")
documents_before=$(snapshot "$documents")

# Windows' four numbers of a release 1.08.N: 1.8.N.0.
IFS=. read -r v_major v_minor v_release <<<"$version"
quad="$((10#$v_major)).$((10#$v_minor)).$((10#$v_release)).0"
# A program's fixed version numbers (VS_FIXEDFILEINFO: the file's, then the
# product's), as Explorer shows them.
fixed_versions() {
  local at
  at=$(LC_ALL=C grep -obUaP '\xbd\x04\xef\xfe' "$1" | head -1 | cut -d: -f1)
  [ -n "$at" ] || return 0
  od -An -tu2 -j $((at + 8)) -N 16 "$1" | awk '{ printf "%s.%s.%s.%s %s.%s.%s.%s\n", $2, $1, $4, $3, $6, $5, $8, $7 }'
}
# A version resource's string (the one after its name) as Explorer shows it.
resource_string() { strings -el "$1" | grep -A1 -x "$2" | sed -n 2p; }

# A program's resources, "TYPE NAME LANGUAGE" each, as numbers (the .rsrc
# section's three levels of directories).
u16() { od -An -tu2 -j "$2" -N 2 "$1" | tr -d ' '; }
u32() { od -An -tu4 -j "$2" -N 4 "$1" | tr -d ' '; }
resources() {
  local base
  base=$(x86_64-w64-mingw32-objdump -h "$1" | awk '$2 == ".rsrc" { print $6 }')
  [ -n "$base" ] && resource_folder "$1" $((16#$base)) 0 1 ""
}
resource_folder() {  # FILE SECTION FOLDER LEVEL PATH
  local f=$1 base=$2 folder=$3 level=$4 path=$5 count i entry name at
  count=$(($(u16 "$f" $((base + folder + 12))) + $(u16 "$f" $((base + folder + 14)))))
  for ((i = 0; i < count; i++)); do
    entry=$((base + folder + 16 + 8 * i))
    name=$(($(u32 "$f" "$entry") & 0x7fffffff)) at=$(u32 "$f" $((entry + 4)))
    if [ "$level" -lt 3 ] && ((at & 0x80000000)); then
      resource_folder "$f" "$base" $((at & 0x7fffffff)) $((level + 1)) "$path$name "
    else
      echo "$path$name"
    fi
  done
}
# vardenel.exe's version (16) is tagged Japanese (1041) as its strings are;
# its icons (3, 14) and manifest (24) no language (0); none English.
tags=$(resources "$stage/vardenel.exe" | awk '{ print $1, $3 }' | LC_ALL=C sort -u | tr '\n' ' ')
[ "$tags" = "14 0 16 1041 24 0 3 0 " ] || fail "vardenel.exe's resources are tagged (type language): $tags"

# The executable and the installer carry the release and the publisher: their
# version strings the change log's, their four numbers 1.8.N.0.
for program in "$stage/vardenel.exe" "$installer"; do
  what=$(basename "$program")
  for field in FileVersion ProductVersion; do
    [ "$(resource_string "$program" "$field")" = "$version" ] ||
      fail "$what: $field is '$(resource_string "$program" "$field")', not $version"
  done
  [ "$(resource_string "$program" CompanyName)" = "$publisher" ] || fail "$what: CompanyName is not $publisher"
  [ "$(fixed_versions "$program")" = "$quad $quad" ] || fail "$what: its version numbers are $(fixed_versions "$program"), not $quad"
done
[ "$(basename "$installer")" = "vardenel-$version-setup.exe" ] || fail "the installer is named $(basename "$installer")"
grep -q '<longPathAware[^>]*>true</longPathAware>' "$stage/vardenel.exe" || fail "vardenel.exe has no manifest taking long paths"
grep -q "<assemblyIdentity [^>]*version=\"$quad\"" "$stage/vardenel.exe" || fail "vardenel.exe's manifest names another version than $quad"

# The guide that F1 opens is the Windows edition, with every picture it shows.
guide="$stage/guide/index.html"
grep -qF '<code>%APPDATA%\Vardenel</code>' "$guide" || fail "the guide does not say where the jobs are on Windows"
! grep -qE 'apt-get|~/\.local|<template' "$guide" || fail "the guide tells of Linux or holds both editions"
for picture in $(grep -o '<img src="[^"]*"' "$guide" | sed 's/<img src="//; s/"$//'); do
  [ -f "$stage/guide/$picture" ] || fail "the guide's $picture is not staged"
done

# The staged files (what the installer holds) and the uninstaller.
expected=$( (cd "$stage" && find . -type f; echo ./uninstall.exe) | LC_ALL=C sort)

regvalue() {  # KEY NAME: the value's data as reg shows it, or nothing
  wine reg query "$1" /v "$2" /reg:64 2>/dev/null | tr -d '\r' \
    | awk -v n="$2" '$1 == n { $1 = ""; $2 = ""; sub(/^  */, ""); print }'
}
regtext() {  # KEY NAME: a text value whole, in UTF-8 (reg query shows only ASCII)
  rm -f "$scratch/key.reg"
  wine reg export "$1" "$(winepath -w "$scratch/key.reg" 2>/dev/null)" /reg:64 /y >/dev/null 2>&1 || return 0
  iconv -f UTF-16 -t UTF-8 "$scratch/key.reg" | tr -d '\r' | sed -n "s/^\"$2\"=\"\\(.*\\)\"\$/\\1/p"
}
key='Software\Microsoft\Windows\CurrentVersion\Uninstall\Vardenel'
installed_files() { (cd "$1" && find . -type f) | LC_ALL=C sort; }

if [ "$mode" = fresh ]; then
# mode, installer option, where it installs, registry root, the name 「アプリ」 shows
while IFS='|' read -r -u 3 name option instdir root shown; do
  echo "== $name: $instdir"
  wine "$installer" /S ${option:+"$option"} >"$scratch/install.log" 2>&1 || fail "$name: the installer failed"
  wineserver -w
  [ -d "$instdir" ] || fail "$name: nothing installed at $instdir"
  for other in "$localappdata/Programs/Vardenel" "$programfiles/Vardenel"; do
    [ "$other" = "$instdir" ] || [ ! -e "$other" ] || fail "$name: installed at $other too"
  done
  installed=$(installed_files "$instdir")
  [ "$installed" = "$expected" ] || fail "$name: the installed files differ from the staged ones:
$(diff <(echo "$expected") <(echo "$installed") || true)"
  (cd "$stage" && find . -type f -exec cmp {} "$instdir/{}" \;) || fail "$name: an installed file differs from its staged one"

  if [ "$root" = HKCU ]; then menu="$appdata/Microsoft/Windows/Start Menu/Programs"
  else menu="$(folder ProgramData)/Microsoft/Windows/Start Menu/Programs"; fi
  [ -f "$menu/Vardenel.lnk" ] || fail "$name: no Start menu entry at $menu/Vardenel.lnk"

  winroot=$(winepath -w "$instdir" 2>/dev/null)
  # The user's and all users' entries read apart in 「アプリ」.
  [ "$(regtext "$root\\$key" DisplayName)" = "$shown" ] ||
    fail "$name: $root\\$key DisplayName is '$(regtext "$root\\$key" DisplayName)', not '$shown'"
  while IFS='|' read -r value want; do
    got=$(regvalue "$root\\$key" "$value")
    [ "$got" = "$want" ] || fail "$name: $root\\$key $value is '$got', not '$want'"
  done <<EOF
DisplayVersion|$version
Publisher|$publisher
DisplayIcon|$winroot\\vardenel.exe,0
InstallLocation|$winroot
UninstallString|"$winroot\\uninstall.exe"
QuietUninstallString|"$winroot\\uninstall.exe" /S
NoModify|0x1
NoRepair|0x1
EOF
  size=$(regvalue "$root\\$key" EstimatedSize)
  staged_kb=$(du -sk --apparent-size "$stage" | cut -f1)
  [ $((size)) -ge $((staged_kb / 2)) ] && [ $((size)) -le $((staged_kb * 2)) ] \
    || fail "$name: EstimatedSize $size KiB for $staged_kb KiB staged"
  other_root=HKLM; [ "$root" = HKLM ] && other_root=HKCU
  [ -z "$(regvalue "$other_root\\$key" DisplayName)" ] || fail "$name: registered under $other_root too"

  # The installed program starts from its folder alone (no WINEPATH): every
  # DLL it loads is there. It tells the release.
  out=$(wine "$instdir/vardenel.exe" --version 2>/dev/null | tr -d '\r') || fail "$name: vardenel.exe --version failed"
  [[ "$out" == *"$version"* ]] || fail "$name: vardenel.exe --version said '$out'"
  wineserver -w

  # A file the engineer put in the program's folder is not the installer's.
  echo note >"$instdir/メモ.txt"
  wine "$instdir/uninstall.exe" /S >"$scratch/uninstall.log" 2>&1 || fail "$name: the uninstaller failed"
  wineserver -w
  [ -f "$instdir/メモ.txt" ] || fail "$name: the uninstaller removed the engineer's file in the program's folder"
  left=$( (cd "$instdir" && find . -mindepth 1) | LC_ALL=C sort)
  [ "$left" = "./メモ.txt" ] || fail "$name: the uninstaller left or removed other than the engineer's file:
$left"
  rm -r "$instdir"
  [ ! -e "$menu/Vardenel.lnk" ] || fail "$name: the Start menu entry stays"
  [ -z "$(regvalue "$root\\$key" DisplayName)" ] || fail "$name: the uninstall entry stays"
  [ "$(snapshot "$data")" = "$data_before" ] || fail "$name: the data folder changed"
  [ "$(snapshot "$documents")" = "$documents_before" ] || fail "$name: the documents folder changed"
done 3<<MODES
CurrentUser|/CurrentUser|$localappdata/Programs/Vardenel|HKCU|Vardenel（このユーザーのみ）
AllUsers||$programfiles/Vardenel|HKLM|Vardenel（すべてのユーザー）
MODES
echo "The installer installs and uninstalls for the user and for all users, leaving the engineer's files."
exit 0
fi

[ "$mode" = upgrade ] || fail "no mode $mode"
makensis=$6 old_script=$7 icon=$8 answer_box=$9
# Release 1.08's installer, from its own script, of the same program and one
# file more, in a folder of its own (a plugin this release no longer ships);
# quickly compressed.
old_stage="$scratch/old-stage"
cp -r "$stage" "$old_stage"
mkdir -p "$old_stage/imageformats"
printf 'MZ an earlier plugin\n' >"$old_stage/imageformats/qico.dll"
: >"$scratch/old-files.nsh"
: >"$scratch/old-unfiles.nsh"
while read -r f; do
  f=${f#./}
  wfile=${f//\//\\}
  out='$INSTDIR' d=$(dirname "$f")
  [ "$d" = . ] || out="\$INSTDIR\\${d//\//\\}"
  printf 'SetOutPath "%s"\nFile "%s"\n' "$out" "$old_stage/$f" >>"$scratch/old-files.nsh"
  printf 'Delete "$INSTDIR\\%s"\n' "$wfile" >>"$scratch/old-unfiles.nsh"
done < <(cd "$old_stage" && find . -type f | LC_ALL=C sort)
printf 'SetOutPath "$INSTDIR"\n' >>"$scratch/old-files.nsh"
while read -r d; do
  printf 'RMDir "$INSTDIR\\%s"\n' "${d//\//\\}" >>"$scratch/old-unfiles.nsh"
done < <(cd "$old_stage" && find . -mindepth 1 -type d | sed 's|^\./||' | LC_ALL=C sort -r)
old_installer="$scratch/vardenel-1.08-setup.exe"
"$makensis" -V1 -INPUTCHARSET UTF8 "-XSetCompressor /FINAL zlib" -DVERSION=1.08 -DPUBLISHER=Vardenel -DICON="$icon" \
  -DFILES="$scratch/old-files.nsh" -DUNFILES="$scratch/old-unfiles.nsh" -DSIZE_KB=1 -DOUTFILE="$old_installer" \
  "$old_script" >"$scratch/makensis.log" 2>&1 || { cat "$scratch/makensis.log" >&2; fail "release 1.08's installer could not be made"; }

instdir="$localappdata/Programs/Vardenel"
winroot=$(winepath -w "$instdir" 2>/dev/null)
wine "$old_installer" /S /CurrentUser >"$scratch/install.log" 2>&1 || fail "release 1.08's installer failed"
wineserver -w
[ -f "$instdir/imageformats/qico.dll" ] || fail "release 1.08 is not installed"
[ "$(regvalue "HKCU\\$key" DisplayVersion)" = 1.08 ] || fail "release 1.08 is not registered"
echo note >"$instdir/メモ.txt"
# What the install holds, file by file, and its entry.
state() { snapshot "$instdir"; wine reg query "HKCU\\$key" /reg:64 2>/dev/null | tr -d '\r'; }

# The installed program, running as an engineer's would (offscreen here, on
# a data folder of its own); running once it has made that folder.
program_pid=""
start_program() {
  local run="$scratch/run-$RANDOM"
  WINEQT_QPA_PLATFORM=offscreen wine "$instdir/vardenel.exe" --data "$(winepath -w "$run" 2>/dev/null)" \
    >"$scratch/program.log" 2>&1 &
  program_pid=$!
  for _ in $(seq 150); do [ -d "$run" ] && break; sleep 0.2; done
  [ -d "$run" ] || { cat "$scratch/program.log" >&2; fail "the installed program did not start"; }
  # Its fonts are loaded after the folder is made.
  sleep 2
}
# Ended as a crash would end it, with a moment for Wine's server to let go
# of its files.
stop_program() { kill "$program_pid" 2>/dev/null; wait "$program_pid" 2>/dev/null || true; program_pid=""; sleep 1; }
box_text() {  # the message box's words, as the installer and the uninstaller say them
  printf 'Vardenel が実行中のため、%sできません（「%s」が使用中です）。\n\n保存していないケースがあれば保存してから Vardenel を終了し、「再試行」をクリックしてください。\n「キャンセル」をクリックすると、何も変更せずに終了します。' \
    "$1" "$winroot\\vardenel.exe"
}
# Windows answered by answer_box, on Wine's display driver that needs no
# display.
wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f >/dev/null 2>&1 || fail "Wine's display driver"
wineserver -k 2>/dev/null || true
wineserver -w

echo "== over release 1.08 while it runs"
start_program
before=$(state)
rc=0
wine "$installer" /S /CurrentUser >"$scratch/install.log" 2>&1 || rc=$?
[ "$rc" = 32 ] || fail "/S over the running program ended with status $rc, not 32"
[ "$(state)" = "$before" ] || fail "/S over the running program changed the install"

title="Vardenel $version セットアップ"
# answer KIND BUTTON: answers the window titled $title; where none comes, says
# which windows there are.
answer() {
  local out rc=0
  out=$(wine "$answer_box" "$1" "$title" "$2" 60 2>/dev/null) || rc=$?
  [ "$rc" = 0 ] || echo "no $1 \"$title\"; the windows: $(wine "$answer_box" list 2>/dev/null | tr -d '\r' | tr '\n' '|')" >&2
  tr -d '\r' <<<"$out"
  return "$rc"
}
rc=0
{ wine "$installer" /CurrentUser >"$scratch/install.log" 2>&1 || rc=$?; echo "$rc" >"$scratch/install.rc"; } &
installing=$!
answer window 1 >/dev/null || fail "the installer showed no page to install from"
said=$(answer box 2) || fail "the installer did not ask to close the running program"
[ "$said" = "$(box_text インストール)" ] || fail "the installer said: $said"
wait "$installing"
[ "$(cat "$scratch/install.rc")" = 32 ] || fail "Cancel ended the installer with status $(cat "$scratch/install.rc"), not 32"
[ "$(state)" = "$before" ] || fail "Cancel changed the install"

# Asked again, the engineer closes the program and clicks Retry: the
# upgrade leaves exactly this release's files and the engineer's own.
{ wine "$installer" /CurrentUser >"$scratch/install.log" 2>&1; } &
installing=$!
answer window 1 >/dev/null || fail "the installer showed no page to install from"
answer box 0 >/dev/null || fail "the installer did not ask to close the running program"
stop_program
answer box 4 >/dev/null || fail "the installer's question went before Retry"
want=$( (echo "$expected"; echo ./メモ.txt) | LC_ALL=C sort)
for _ in $(seq 300); do
  [ "$(regvalue "HKCU\\$key" DisplayVersion)" = "$version" ] && [ "$(installed_files "$instdir")" = "$want" ] && break
  sleep 0.2
done
# The finish page waits for a click nobody gives: this prefix's processes end.
wineserver -k 2>/dev/null || true
wait "$installing" 2>/dev/null || true
wineserver -w
[ "$(installed_files "$instdir")" = "$want" ] || fail "the upgrade left other files than this release's:
$(diff <(echo "$want") <(installed_files "$instdir") || true)"
[ ! -e "$instdir/imageformats" ] || fail "the upgrade left release 1.08's folder imageformats"
(cd "$stage" && find . -type f -exec cmp {} "$instdir/{}" \;) || fail "an upgraded file differs from its staged one"
[ "$(regvalue "HKCU\\$key" DisplayVersion)" = "$version" ] || fail "「アプリ」 shows $(regvalue "HKCU\\$key" DisplayVersion)"
[ "$(regtext "HKCU\\$key" DisplayName)" = "Vardenel（このユーザーのみ）" ] || fail "「アプリ」 names it $(regtext "HKCU\\$key" DisplayName)"

echo "== the uninstaller while this release runs"
start_program
before=$(state)
# Run in place (_?=) it is waited for, and its status is known.
rc=0
wine "$instdir/uninstall.exe" /S "_?=$winroot" >"$scratch/uninstall.log" 2>&1 || rc=$?
[ "$rc" = 32 ] || fail "/S uninstall of the running program ended with status $rc, not 32"
[ "$(state)" = "$before" ] || fail "/S uninstall of the running program changed the install"
title="Vardenel $version アンインストール"
rc=0
{ wine "$instdir/uninstall.exe" "_?=$winroot" >"$scratch/uninstall.log" 2>&1 || rc=$?; echo "$rc" >"$scratch/uninstall.rc"; } &
uninstalling=$!
answer window 1 >/dev/null || fail "the uninstaller showed no page to uninstall from"
said=$(answer box 2) || fail "the uninstaller did not ask to close the running program"
[ "$said" = "$(box_text アンインストール)" ] || fail "the uninstaller said: $said"
wait "$uninstalling"
[ "$(cat "$scratch/uninstall.rc")" = 32 ] || fail "Cancel ended the uninstaller with status $(cat "$scratch/uninstall.rc"), not 32"
[ "$(state)" = "$before" ] || fail "Cancel changed the install"
stop_program

echo "== the uninstaller once it is closed"
wine "$instdir/uninstall.exe" /S >"$scratch/uninstall.log" 2>&1 || fail "the uninstaller failed"
wineserver -w
left=$( (cd "$instdir" && find . -mindepth 1) | LC_ALL=C sort)
[ "$left" = "./メモ.txt" ] || fail "the uninstaller left or removed other than the engineer's file:
$left"
[ -z "$(regvalue "HKCU\\$key" DisplayName)" ] || fail "the uninstall entry stays"
[ ! -e "$appdata/Microsoft/Windows/Start Menu/Programs/Vardenel.lnk" ] || fail "the Start menu entry stays"
[ "$(snapshot "$data")" = "$data_before" ] || fail "the data folder changed"
echo "Over a running program nothing changes; an upgrade leaves only this release's files; uninstall leaves nothing of the program."
