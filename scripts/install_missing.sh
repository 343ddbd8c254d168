#!/usr/bin/env bash
# Installs those of the Debian packages named that are missing; with nothing
# missing it runs no apt at all. Used by setup.sh and windows.sh.
# Installed is unpacked and configured, whatever is wanted of it (a held
# package too); a package whose only wait is a trigger (triggers-pending,
# triggers-awaited) is installed as well: dpkg runs the trigger at its next
# run, and apt would only stop at dpkg's lock while something else installs.
set -euo pipefail
installed() {
  local status
  status=$(dpkg-query -W -f='${db:Status-Status}\n' "$1" 2>/dev/null) || return 1
  grep -qxE 'installed|triggers-(pending|awaited)' <<<"$status"
}
missing=()
for p in "$@"; do
  installed "$p" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""; [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
fi
