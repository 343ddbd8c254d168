#!/usr/bin/env bash
# Installs what building, running, testing and packaging need on a Debian machine.
set -euo pipefail
pkgs=(g++ cmake make pkg-config qt6-base-dev libgl1-mesa-dev googletest libgtest-dev
      libfontconfig-dev fonts-ipafont-mincho fonts-ipafont-gothic qt6-translations-l10n xvfb xauth
      poppler-utils qpdf clang libclang-rt-dev
      desktop-file-utils appstream dpkg-dev file lintian x11-utils)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""; [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
fi
