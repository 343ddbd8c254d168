#!/usr/bin/env bash
# Installs what building, running, testing and packaging need, and the pictures
# of the guide (scripts/guide_pictures.sh), on a Debian machine.
set -euo pipefail
pkgs=(g++ cmake make pkg-config qt6-base-dev libgl1-mesa-dev googletest libgtest-dev
      libfontconfig-dev fonts-ipafont-mincho fonts-ipafont-gothic qt6-translations-l10n xvfb xauth
      poppler-utils qpdf clang libclang-rt-dev
      desktop-file-utils appstream dpkg-dev file lintian x11-utils man-db
      imagemagick)
bash "$(dirname "$0")/install_missing.sh" "${pkgs[@]}"
