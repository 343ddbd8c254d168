#!/usr/bin/env bash
# The Windows program's icon (a file in the source, made by
# packaging/windows/make_ico.sh) holds, at each of its sizes, the very pixels
# of the icon this build draws, to within one level of rounding: a changed
# icon is never shipped stale.
# Run as: windows_icon_test.sh ICO PNG-FOLDER
set -euo pipefail
ico=$1 pngs=$2
scratch=$(mktemp -d "${TMPDIR:-/tmp}/windows-icon.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
sizes=(16 24 32 48 64 256)
frames=$(identify -format '%w\n' "$ico")
[ "$frames" = "$(printf '%s\n' "${sizes[@]}")" ] || { echo "FAIL: $ico holds sizes ${frames//$'\n'/ }, not ${sizes[*]}" >&2; exit 1; }
for i in "${!sizes[@]}"; do
  s=${sizes[$i]}
  convert "${ico}[$i]" -depth 8 "rgba:$scratch/ico-$s.rgba"
  convert "$pngs/$s.png" -depth 8 "rgba:$scratch/png-$s.rgba"
  # Qt's blending rounds one level apart on processors with other vector
  # units (AVX-512 against AVX2): a byte one level off is the same drawing,
  # anything more is another icon.
  [ "$(stat -c %s "$scratch/ico-$s.rgba")" = "$(stat -c %s "$scratch/png-$s.rgba")" ] \
    && { cmp -l "$scratch/ico-$s.rgba" "$scratch/png-$s.rgba" || [ $? -eq 1 ]; } \
       | awk 'function oct(t,  n, i) { n = 0; for (i = 1; i <= length(t); i++) n = n * 8 + substr(t, i, 1); return n }
              { d = oct($2) - oct($3); if (d > 1 || d < -1) bad = 1 } END { exit bad }' \
    || { echo "FAIL: the $s-pixel icon in $ico is not the one drawn: bash packaging/windows/make_ico.sh" >&2; exit 1; }
done
echo "The Windows icon is the one the program draws, at ${sizes[*]} pixels."
