#!/usr/bin/env bash
# Builds the fuzz targets (fuzz/) with Clang, libFuzzer, AddressSanitizer and UBSan (preset
# fuzz, build-fuzz/), and runs each for SECONDS (default 60), as many at once as there are
# processors, starting from its seeds in fuzz/corpus/ and from what earlier runs found
# (build-fuzz/corpus/). Prints the executions of every target; fails when one finds a
# fault (its input is kept in build-fuzz/findings/).
#
#   scripts/fuzz.sh [SECONDS] [TARGET...]    targets: orvek_value first_fit refit
#                                            topography converters tear_layer quon_calc
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
source scripts/preset.sh

seconds=${1:-60}
if ! [[ $seconds =~ ^[0-9]+$ ]] || ((seconds < 1)); then
  echo "Aufruf: scripts/fuzz.sh [SECONDS] [TARGET...]" >&2
  exit 2
fi
shift || true
targets=("$@")
((${#targets[@]})) || targets=(orvek_value first_fit refit topography converters tear_layer quon_calc)

if ! command -v clang++ >/dev/null; then
  echo "clang++ not found: the fuzz targets need Clang's libFuzzer (scripts/setup.sh installs it)" >&2
  exit 1
fi
configure fuzz
cmake --build --preset fuzz --target "${targets[@]/#/fuzz_}"

root=$PWD
mkdir -p build-fuzz/findings
# One target: its log in build-fuzz/<target>.log, its exit status in build-fuzz/<target>.status.
fuzz_target() {
  local t=$1 corpus=build-fuzz/corpus/$1 status=0
  mkdir -p "$corpus"
  cp -n fuzz/corpus/"$t"/* "$corpus"/ 2>/dev/null || true
  local options=(-max_total_time="$seconds" -timeout=10 -print_final_stats=1
                 -artifact_prefix="$root/build-fuzz/findings/$t-")
  [[ -f fuzz/$t.dict ]] && options+=(-dict="$root/fuzz/$t.dict")
  UBSAN_OPTIONS=print_stacktrace=1 build-fuzz/fuzz/fuzz_"$t" "${options[@]}" "$corpus" \
    >build-fuzz/"$t".log 2>&1 || status=$?
  echo "$status" >build-fuzz/"$t".status
}

jobs=$(nproc)
running=0
for t in "${targets[@]}"; do
  if ((running >= jobs)); then
    wait -n
    running=$((running - 1))
  fi
  echo "== $t ($seconds s)"
  fuzz_target "$t" &
  running=$((running + 1))
done
wait

failed=0
summary=""
for t in "${targets[@]}"; do
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' build-fuzz/"$t".log | tail -1)
  if [[ $(cat build-fuzz/"$t".status) != 0 ]]; then
    failed=1
    echo "== $t found a fault:" >&2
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
