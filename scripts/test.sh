#!/usr/bin/env bash
# Builds everything and runs every test: the full build (with the Qt program and its
# widget tests, among them the monkey test of the whole window), then the Qt-free parts
# again under AddressSanitizer and UndefinedBehaviorSanitizer, the monkey test under both
# sanitizers, and, when Clang is installed, every fuzz target for a short while.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh

jobs=$(nproc)
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUON_WERROR=ON
cmake --build build -j"$jobs"
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DQUON_GUI=OFF -DQUON_SANITIZE=ON -DQUON_WERROR=ON -DQUON_BENCH=OFF
cmake --build build-asan -j"$jobs"
# The window under the sanitizers: only the test executable the monkey test lives in.
cmake -S . -B build-asan-gui -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUON_SANITIZE=ON -DQUON_WERROR=ON -DQUON_BENCH=OFF
cmake --build build-asan-gui -j"$jobs" --target app_widget_tests

echo "== Tests"
(cd build && ctest --output-on-failure -j"$jobs")
echo "== Tests under AddressSanitizer and UndefinedBehaviorSanitizer"
(cd build-asan && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j"$jobs")
echo "== Monkey test under AddressSanitizer and UndefinedBehaviorSanitizer"
QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  build-asan-gui/tests/app_widget_tests --gtest_filter='MonkeyTest.*'
if command -v clang++ >/dev/null; then
  echo "== Fuzzing, 15 s per target"
  scripts/fuzz.sh 15
else
  echo "== Fuzzing skipped: no clang++ (scripts/setup.sh installs it)"
fi
