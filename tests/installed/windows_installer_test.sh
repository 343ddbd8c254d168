#!/usr/bin/env bash
# The Windows installer under Wine, in a fresh Wine prefix of its own: for the
# user alone (/CurrentUser) and for all users (run as administrator, as Wine's
# user is), /S installs exactly the staged program, its Start menu entry
# 「Vardenel」 and its uninstall entry; the installed program starts from its
# own folder alone; /S uninstalls exactly what was installed, leaving a file
# the engineer put in the program's folder, the data folder and the
# documents folder byte for byte as they were. The executable carries its
# version and its manifest; the guide is the Windows edition.
# Run as: windows_installer_test.sh INSTALLER STAGE VERSION PUBLISHER
set -euo pipefail
installer=$1 stage=$2 version=$3 publisher=$4
[ -f "$installer" ] || { echo "no installer at $installer" >&2; exit 1; }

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
# A Windows folder of this prefix as a path here.
folder() { winepath -u "$(wine cmd /c echo "%$1%" 2>/dev/null | tr -d '\r')" 2>/dev/null; }
appdata=$(folder APPDATA)
localappdata=$(folder LOCALAPPDATA)
programfiles=$(folder ProgramW6432)
documents="$(folder USERPROFILE)/Documents"
[ -d "$appdata" ] && [ -d "$localappdata" ] && [ -d "$programfiles" ] || fail "the prefix has no user folders"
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

# The executable carries its version resource and its manifest.
resources=$(strings -el "$stage/vardenel.exe")
for field in "FileVersion" "ProductVersion"; do
  grep -A1 -x "$field" <<<"$resources" | tail -1 | grep -qx "$version" || fail "vardenel.exe has no $field $version"
done
grep -A1 -x CompanyName <<<"$resources" | tail -1 | grep -qxF "$publisher" || fail "vardenel.exe has no CompanyName $publisher"
grep -q '<longPathAware[^>]*>true</longPathAware>' "$stage/vardenel.exe" || fail "vardenel.exe has no manifest taking long paths"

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

key='Software\Microsoft\Windows\CurrentVersion\Uninstall\Vardenel'
# mode, installer option, where it installs, registry root
while IFS='|' read -r -u 3 name option instdir root; do
  echo "== $name: $instdir"
  wine "$installer" /S ${option:+"$option"} >"$scratch/install.log" 2>&1 || fail "$name: the installer failed"
  wineserver -w
  [ -d "$instdir" ] || fail "$name: nothing installed at $instdir"
  for other in "$localappdata/Programs/Vardenel" "$programfiles/Vardenel"; do
    [ "$other" = "$instdir" ] || [ ! -e "$other" ] || fail "$name: installed at $other too"
  done
  installed=$( (cd "$instdir" && find . -type f) | LC_ALL=C sort)
  [ "$installed" = "$expected" ] || fail "$name: the installed files differ from the staged ones:
$(diff <(echo "$expected") <(echo "$installed") || true)"
  (cd "$stage" && find . -type f -exec cmp {} "$instdir/{}" \;) || fail "$name: an installed file differs from its staged one"

  if [ "$root" = HKCU ]; then menu="$appdata/Microsoft/Windows/Start Menu/Programs"
  else menu="$(folder ProgramData)/Microsoft/Windows/Start Menu/Programs"; fi
  [ -f "$menu/Vardenel.lnk" ] || fail "$name: no Start menu entry at $menu/Vardenel.lnk"

  winroot=$(winepath -w "$instdir" 2>/dev/null)
  while IFS='|' read -r value want; do
    got=$(regvalue "$root\\$key" "$value")
    [ "$got" = "$want" ] || fail "$name: $root\\$key $value is '$got', not '$want'"
  done <<EOF
DisplayName|Vardenel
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
  # DLL it loads is there.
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
CurrentUser|/CurrentUser|$localappdata/Programs/Vardenel|HKCU
AllUsers||$programfiles/Vardenel|HKLM
MODES
echo "The installer installs and uninstalls for the user and for all users, leaving the engineer's files."
