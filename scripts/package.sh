#!/usr/bin/env bash
# Builds the Debian package of the program in build-package/ and writes its full file name
# on standard output (the build's own output goes to standard error), so that
#   sudo apt-get install "$(scripts/package.sh)"
# builds and installs it in one go.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh >&2

cmake -S . -B build-package -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >&2
cmake --build build-package -j"$(nproc)" >&2
rm -f build-package/*.deb
(cd build-package && cpack -G DEB) >&2
deb=$(ls build-package/*.deb)
echo "$PWD/$deb"
