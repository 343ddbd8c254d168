#!/usr/bin/env bash
# Installs what building, running, testing and packaging need, and the pictures
# of the guide (scripts/guide_pictures.sh), on a Debian machine.
set -euo pipefail
pkgs=(g++ cmake make pkg-config qt6-base-dev libgl1-mesa-dev googletest libgtest-dev
      libfontconfig-dev fonts-ipafont-mincho fonts-ipafont-gothic qt6-translations-l10n xvfb xauth
      poppler-utils qpdf clang libclang-rt-dev
      desktop-file-utils appstream dpkg-dev file lintian x11-utils man-db
      imagemagick)
# Installed is unpacked and configured, whatever is wanted of it (a held
# package too); a package whose only wait is a trigger (triggers-pending,
# triggers-awaited) is installed as well: dpkg runs the trigger at its next
# run, and apt would only stop at dpkg's lock while something else installs.
installed() {
  local status
  status=$(dpkg-query -W -f='${db:Status-Status}\n' "$1" 2>/dev/null) || return 1
  grep -qxE 'installed|triggers-(pending|awaited)' <<<"$status"
}
missing=()
for p in "${pkgs[@]}"; do
  installed "$p" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""; [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
fi
