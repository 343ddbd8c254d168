#!/usr/bin/env bash
# scripts/setup.sh against fake dpkg-query, apt-get, sudo and id, first on
# PATH in a scratch folder: which packages it takes for missing, and that it
# runs no apt with nothing missing. Nothing here reaches the real apt or dpkg.
set -euo pipefail
setup="$(cd "$(dirname "$0")/../.." && pwd)/scripts/setup.sh"
# The fakes stand in only for tools that setup.sh (and the script it asks to
# install) call by name.
if grep -nE '/(usr/)?s?bin/(dpkg|dpkg-query|apt|apt-get|sudo|id)\b' "$setup" "$(dirname "$setup")/install_missing.sh"; then
  echo "setup.sh names a tool by an absolute path" >&2; exit 1
fi
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
bin="$scratch/bin"; mkdir "$bin" "$scratch/status"
# A package's status is the text of status/<name>, or $FAKE_DEFAULT where
# there is no such file; "unknown" is a package dpkg has never heard of.
# Plain sh and a builtin read: setup.sh asks once per package.
cat >"$bin/dpkg-query" <<'FAKE'
#!/bin/sh
eval "pkg=\${$#}"
status=$FAKE_DEFAULT
[ -e "$FAKE_DIR/status/$pkg" ] && read -r status <"$FAKE_DIR/status/$pkg"
[ "$status" = unknown ] && { echo "dpkg-query: no packages found matching $pkg" >&2; exit 1; }
echo "$status"
FAKE
cat >"$bin/apt-get" <<'FAKE'
#!/bin/sh
echo "$*" >>"$FAKE_DIR/apt.log"
FAKE
cat >"$bin/sudo" <<'FAKE'
#!/bin/sh
echo "$*" >>"$FAKE_DIR/sudo.log"
exec "$@"
FAKE
printf '#!/bin/sh\necho 1000\n' >"$bin/id"
chmod +x "$bin"/*
export FAKE_DIR="$scratch" PATH="$bin:$PATH"

failures=0
fail() { echo "FAIL $*" >&2; failures=$((failures + 1)); }
# setup.sh with every package $1 but those named ("name=status").
run_setup() {
  export FAKE_DEFAULT=$1; shift
  rm -f "$scratch"/status/* "$scratch/apt.log" "$scratch/sudo.log"
  for row in "$@"; do echo "${row#*=}" >"$scratch/status/${row%%=*}"; done
  bash "$setup" >/dev/null
}

# Nothing missing: each package installed, or waiting only for a trigger.
run_setup triggers-pending g++=installed cmake=triggers-awaited
if [ -e "$scratch/apt.log" ] || [ -e "$scratch/sudo.log" ]; then
  fail "nothing missing, yet apt ran: $(cat "$scratch"/*.log)"
fi

# A package dpkg holds half-way, or not at all, is missing, and only such a
# package: one waiting for a trigger is not.
run_setup installed g++=half-installed cmake=unpacked make=half-configured \
  pkg-config=config-files qt6-base-dev=not-installed googletest=unknown \
  xauth=triggers-pending qpdf=triggers-awaited
want="update -qq
install -y -qq g++ cmake make pkg-config qt6-base-dev googletest"
got=$(cat "$scratch/apt.log" 2>/dev/null || true)
[ "$got" = "$want" ] || fail "apt-get ran as
$got
expected
$want"
[ "$(cat "$scratch/sudo.log" 2>/dev/null | sed 's/ .*//' | sort -u)" = apt-get ] ||
  fail "apt-get not run through sudo by a user who is not root"

[ "$failures" -eq 0 ] || exit 1
echo "setup.sh: installs exactly what is missing"
