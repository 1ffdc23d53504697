#!/usr/bin/env bash
# Builds everything and runs every test, as CI does (.ci/run):
#  1. the program and every test with GCC, warnings as errors (preset default, build/),
#     and the tests, the install check among them;
#  2. the program and every test with Clang under AddressSanitizer and UBSan (preset
#     sanitize, build-asan/), and every test again under them, the monkey test of the
#     whole window among them;
#  3. every fuzz target for 15 s (scripts/fuzz.sh: preset fuzz, build-fuzz/).
# Each part says how long the whole has taken so far.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
source scripts/preset.sh

jobs=$(nproc)
part() { printf '\n== %s (%d min %02d s)\n' "$1" $((SECONDS / 60)) $((SECONDS % 60)); }

part "Build: program and tests, GCC, warnings as errors"
configure default
cmake --build --preset default
part "Tests"
ctest --preset default -j "$jobs"

part "Build under AddressSanitizer and UndefinedBehaviorSanitizer: program and tests, Clang"
configure sanitize
cmake --build --preset sanitize
part "Tests under AddressSanitizer and UndefinedBehaviorSanitizer, the monkey test among them"
ctest --preset sanitize -j "$jobs"

part "Fuzzing, 15 s per target"
scripts/fuzz.sh 15
part "Passed"
