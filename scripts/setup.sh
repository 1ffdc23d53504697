#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the program need, when any is missing.
set -euo pipefail

sudo_cmd=()
if [[ $(id -u) -ne 0 ]]; then sudo_cmd=(sudo); fi

# libqt6multimedia6 brings Qt's FFmpeg media backend with the FFmpeg libraries, which
# play the Windows Media videos of the information material.
# Measuring (scripts/bench.sh, scripts/fuzz.sh): Google Benchmark; Xvfb and Xlib to time
# the window's start; Clang with its runtime (libFuzzer and the sanitizers) for fuzzing and
# the sanitizer build.
# The builds run on Ninja through ccache (CMakePresets.json); the sanitizer build is Clang's.
packages=(cmake ninja-build make ccache g++ pkg-config libgtest-dev qt6-base-dev qt6-multimedia-dev libqt6multimedia6
          qt6-pdf-dev qt6-svg-dev locales libbenchmark-dev xvfb libx11-dev clang libclang-rt-14-dev)
# The installed menu entry, AppStream data and manual pages are checked by the tests; the
# Debian package needs dpkg-shlibdeps (dpkg-dev) and file for its dependencies.
packages+=(desktop-file-utils appstream groff-base gzip dpkg-dev file)
# The tests read the fitting record's PDF back with pdftotext and pdfinfo.
packages+=(poppler-utils)
# Qt's translations: the program's save and print dialogs in German.
packages+=(qt6-translations-l10n)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  "${sudo_cmd[@]}" apt-get update
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi

# The German locale our users run; the tests run in it too.
if ! locale -a 2>/dev/null | grep -qix 'de_DE.utf8'; then
  echo "Generating the locale de_DE.UTF-8"
  "${sudo_cmd[@]}" localedef -i de_DE -f UTF-8 de_DE.UTF-8
fi
