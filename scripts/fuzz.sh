#!/usr/bin/env bash
# Builds the fuzz targets (fuzz/) with Clang, libFuzzer, AddressSanitizer and UBSan, and
# runs each for SECONDS (default 60), starting from its seeds in fuzz/corpus/ and from
# what earlier runs found (build-fuzz/corpus/). Prints the executions of every target;
# fails when one finds a fault (its input is kept in build-fuzz/findings/).
#
#   scripts/fuzz.sh [SECONDS] [TARGET...]    targets: orvek_value first_fit refit
#                                            topography converters quon_calc
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh

seconds=${1:-60}
if ! [[ $seconds =~ ^[0-9]+$ ]] || ((seconds < 1)); then
  echo "Aufruf: scripts/fuzz.sh [SECONDS] [TARGET...]" >&2
  exit 2
fi
shift || true
targets=("$@")
((${#targets[@]})) || targets=(orvek_value first_fit refit topography converters quon_calc)

if ! command -v clang++ >/dev/null; then
  echo "clang++ not found: the fuzz targets need Clang's libFuzzer (scripts/setup.sh installs it)" >&2
  exit 1
fi
CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUON_GUI=OFF -DQUON_FUZZ=ON \
  -DBUILD_TESTING=OFF -DQUON_BENCH=OFF -DQUON_WERROR=ON >/dev/null
cmake --build build-fuzz -j"$(nproc)" --target "${targets[@]/#/fuzz_}"

root=$PWD
mkdir -p build-fuzz/findings
failed=0
summary=""
for t in "${targets[@]}"; do
  corpus=build-fuzz/corpus/$t
  mkdir -p "$corpus"
  cp -n fuzz/corpus/"$t"/* "$corpus"/ 2>/dev/null || true
  options=(-max_total_time="$seconds" -timeout=10 -print_final_stats=1
           -artifact_prefix="$root/build-fuzz/findings/$t-")
  [[ -f fuzz/$t.dict ]] && options+=(-dict="$root/fuzz/$t.dict")
  echo "== $t ($seconds s)"
  status=0
  UBSAN_OPTIONS=print_stacktrace=1 build-fuzz/fuzz/fuzz_"$t" "${options[@]}" "$corpus" \
    >build-fuzz/"$t".log 2>&1 || status=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' build-fuzz/"$t".log | tail -1)
  if ((status != 0)); then
    failed=1
    grep -a -E 'ERROR|Failed:|non-finite|SUMMARY|Test unit written' build-fuzz/"$t".log | head -8 >&2
    summary+=$(printf '%-14s %12s  FINDING (build-fuzz/%s.log)' "$t" "${runs:-?}" "$t")$'\n'
  else
    summary+=$(printf '%-14s %12s  no finding' "$t" "${runs:-?}")$'\n'
  fi
done
echo
printf '%-14s %12s\n' "target" "executions"
printf '%s' "$summary"
exit "$failed"
