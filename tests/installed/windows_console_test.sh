#!/usr/bin/env bash
# vardenel.exe's --help, --version and a refused argument under Wine, in the
# language Windows displays (Wine takes it from the locale it runs in):
# typed in a console (cmd in a terminal), each shows its text there; through
# a pipe, its text is in the console's code page (CP932 where Japanese is
# displayed, here Wine's OEM code page, there being no console above it) with
# CR LF line ends.
# Run as: windows_console_test.sh PROGRAM VERSION RELEASE, in the Wine prefix
# scripts/windows.sh makes.
set -euo pipefail
program=$1 version=$2 release=$3
scratch=$(mktemp -d "${TMPDIR:-/tmp}/windows-console.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
command -v script >/dev/null || fail "script (util-linux) is needed to give Wine's console a terminal"

# Japanese for Wine: the locale made in the scratch folder, so that the test
# needs none of the machine's.
mkdir -p "$scratch/locale"
localedef -i ja_JP -f UTF-8 "$scratch/locale/ja_JP.UTF-8" >/dev/null 2>&1 ||
  [ -f "$scratch/locale/ja_JP.UTF-8/LC_MESSAGES/SYS_LC_MESSAGES" ] || fail "localedef could not make ja_JP.UTF-8"
export LOCPATH="$scratch/locale"
unset LC_ALL LC_MESSAGES LANGUAGE
winprogram="Z:${program//\//\\}"

# A console: cmd started in a terminal of its own, the program typed there.
# Wine's console shows it in the terminal in UTF-8.
cat >"$scratch/in-console.sh" <<EOF
#!/bin/sh
exec wine cmd /c '$winprogram' "\$@"
EOF
chmod +x "$scratch/in-console.sh"
in_console() {  # LANG ARGUMENT: what the terminal shows, its line ends as LF
  LANG=$1 script -qec "'$scratch/in-console.sh' $2" /dev/null </dev/null | tr -d '\r'
}
piped() {  # LANG ARGUMENT: the bytes of the program's output through a pipe
  LANG=$1 wine "$program" "$2" </dev/null
}
has() { grep -qF -- "$2" <<<"$1" || fail "$3 does not show '$2':
$1"; }

# lang, --help's first line, one of its option lines, --version, the
# refusal of --bogus
while IFS='|' read -r lang usage option shown refused; do
  echo "== $lang"
  out=$(in_console "$lang" --help)
  has "$out" "$usage" "--help in a console ($lang)"
  has "$out" "$option" "--help in a console ($lang)"
  has "$(in_console "$lang" --version)" "$shown" "--version in a console ($lang)"
  has "$(in_console "$lang" --bogus)" "$refused" "--bogus in a console ($lang)"

  bytes=$(piped "$lang" --help | od -An -c | tr -s ' \n' ' ')
  # Every line ends in CR LF.
  lines=$(piped "$lang" --help | grep -c $'\r$' || true)
  [ "$lines" -ge 5 ] && [ "$lines" = "$(piped "$lang" --help | grep -c '')" ] ||
    fail "--help through a pipe ($lang) has lines without CR LF: $bytes"
  has "$(piped "$lang" --help | iconv -f CP932 -t UTF-8 | tr -d '\r')" "$usage" "--help through a pipe ($lang)"
  version_bytes=$(piped "$lang" --version | od -An -tx1 | tr -d ' \n')
  [[ "$version_bytes" == *"$(printf '%s' "$shown" | iconv -f UTF-8 -t CP932 | od -An -tx1 | tr -d ' \n')"*0d0a ]] ||
    fail "--version through a pipe ($lang) is not '$shown' in CP932 with CR LF: $(piped "$lang" --version | od -An -c)"
done <<EOF
ja_JP.UTF-8|使い方: vardenel [--data フォルダ]|-v, --version    バージョンを表示して終了します|Vardenel　Version $version　リリース $release|vardenel: 使えない引数です: --bogus（使い方: vardenel --help）
C.UTF-8|Usage: vardenel [--data DIR]|-v, --version  show the version and exit|Vardenel $release|vardenel: unknown argument: --bogus (see vardenel --help)
EOF
echo "--help, --version and a refusal show in a console and through a pipe in the language Windows displays."
