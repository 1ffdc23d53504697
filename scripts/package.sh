#!/usr/bin/env bash
# Builds the Debian package of the program (preset package, build-package/) and writes its
# full file name on standard output; the build's own output goes to standard error.
#
#   scripts/package.sh             builds it:  sudo apt-get install "$(scripts/package.sh)"
#   scripts/package.sh --install   builds and installs it (through sudo unless run as root)
set -euo pipefail
cd "$(dirname "$0")/.."
if (($# > 1)) || { (($# == 1)) && [[ $1 != --install ]]; }; then
  echo "Aufruf: scripts/package.sh [--install]" >&2
  exit 2
fi
scripts/setup.sh >&2
source scripts/preset.sh

rm -f build-package/*.deb
configure package
cmake --build --preset package >&2
cpack --preset package >&2
deb=$(ls "$PWD"/build-package/*.deb)
if (($# == 1)); then
  sudo_cmd=()
  if [[ $(id -u) -ne 0 ]]; then sudo_cmd=(sudo); fi
  "${sudo_cmd[@]}" apt-get install "$deb" >&2
fi
echo "$deb"
