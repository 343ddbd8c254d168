#!/usr/bin/env bash
# The guide's one source makes the Linux and the Windows editions: each keeps
# its system's parts without their marks and drops the other's, with no empty
# line the source has not; a mark left open, closed twice or put inside
# another part stops the build with its line. Works in a scratch folder.
# Usage: guide_editions.sh CMAKE SCRIPT
set -euo pipefail
cmake=$1 script=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failed=0
fail() { echo "FAIL $*" >&2; failed=1; }

# A source and what each edition makes of it.
printf '%s\n' \
  '<p>both</p>' \
  '<!--linux-->' \
  '<p>Linux only, on lines of its own</p>' \
  '<!--/linux-->' \
  '<template class="windows"><p>Windows only, on a line of its own</p></template>' \
  '<p>the data folder <!--linux--><code>~/.local/share/Vardenel</code><!--/linux--><template class="windows"><code>%APPDATA%\Vardenel</code></template>; a; b [c]</p>' \
  '<template class="windows">' \
  '<p>Windows, first</p>' \
  '<p>Windows, second</p>' \
  '</template>' \
  '<!--linux--><p>Linux</p><!--/linux--><template class="windows"><p>Windows</p></template>' \
  '<p>end</p>' >"$scratch/source.html"
mkdir -p "$scratch/images" && printf 'png' >"$scratch/images/a.png"
printf '%s\n' \
  '<p>both</p>' \
  '<p>Linux only, on lines of its own</p>' \
  '<p>the data folder <code>~/.local/share/Vardenel</code>; a; b [c]</p>' \
  '<p>Linux</p>' \
  '<p>end</p>' >"$scratch/want-linux.html"
printf '%s\n' \
  '<p>both</p>' \
  '<p>Windows only, on a line of its own</p>' \
  '<p>the data folder <code>%APPDATA%\Vardenel</code>; a; b [c]</p>' \
  '<p>Windows, first</p>' \
  '<p>Windows, second</p>' \
  '<p>Windows</p>' \
  '<p>end</p>' >"$scratch/want-windows.html"
for edition in linux windows; do
  if ! "$cmake" -DSOURCE="$scratch/source.html" -DEDITION=$edition -DOUTPUT="$scratch/$edition" -P "$script" \
       >"$scratch/$edition.log" 2>&1; then
    cat "$scratch/$edition.log" >&2; fail "the $edition edition was not made"; continue
  fi
  cmp -s "$scratch/want-$edition.html" "$scratch/$edition/index.html" ||
    { diff "$scratch/want-$edition.html" "$scratch/$edition/index.html" >&2 || true; fail "the $edition edition"; }
  cmp -s "$scratch/images/a.png" "$scratch/$edition/images/a.png" || fail "the $edition edition has not its pictures"
done

# Faulty marks: the build stops and names the line.
check_refused() {
  local what=$1 want=$2
  shift 2
  printf '%s\n' "$@" >"$scratch/faulty.html"
  if "$cmake" -DSOURCE="$scratch/faulty.html" -DEDITION=windows -DOUTPUT="$scratch/faulty" -P "$script" \
     >"$scratch/faulty.log" 2>&1; then
    fail "$what: made an edition"
  # CMake wraps its messages' lines.
  elif ! tr -s ' \n' '  ' <"$scratch/faulty.log" | grep -qF -- "$want"; then
    cat "$scratch/faulty.log" >&2; fail "$what: not told as \"$want\""
  fi
}
check_refused "a part never closed" "faulty.html:2: <!--linux--> is never closed" '<p>a</p>' '<!--linux-->' '<p>b</p>'
check_refused "a part closed twice" "faulty.html:3: </template> closes no part" \
  '<template class="windows">' '</template>' '</template>'
check_refused "a part inside another" \
  'faulty.html:1: <!--linux--> is not closed before <template class="windows"> on line 2' \
  '<!--linux-->' '<template class="windows">x</template>' '<!--/linux-->'
check_refused "the other system's close" \
  'faulty.html:1: <template class="windows"> is not closed before <!--/linux--> on line 1' \
  '<template class="windows">x<!--/linux-->'
[ $failed = 0 ] || exit 1
echo "the guide's source makes both editions, and faulty marks stop the build"
