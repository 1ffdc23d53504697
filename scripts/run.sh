#!/usr/bin/env bash
# Builds the program alone (no tests, benchmarks or fuzz targets; preset run, build/) and
# starts it. Arguments are passed on.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
source scripts/preset.sh

configure run
cmake --build --preset run
exec build/gui/app/quon "$@"
