#!/usr/bin/env bash
# Runs quon-calc on a fixed set of command lines and compares what it answers: standard
# output, standard error and exit status, byte for byte, in C.UTF-8 and in de_DE.UTF-8.
# The command lines cover every subcommand (fit, refit, topo, hsa, q), plain and with
# --json, --explain and both, with valid values, values at the rules' limits, values out of
# range, unreadable and missing ones, refused and failing calculations, prism and BTX
# answers. They are generated the same on every run (a fixed pseudo-random sequence over
# fixed lists of values, and fixed edge cases), so that the answers of two builds can be
# compared, or a build's answers kept and checked later.
#
#   tests/tools/compare-quon-calc.sh A B               compare the answers of two binaries
#   tests/tools/compare-quon-calc.sh --write FILE A    write A's answers to FILE
#   tests/tools/compare-quon-calc.sh --check FILE B    compare B's answers with FILE
#   tests/tools/compare-quon-calc.sh --list            print the command lines
#
# A difference is shown as a diff of the answers and makes the script end with status 1.
set -euo pipefail

locales=(C.UTF-8 de_DE.UTF-8)

# The fixed pseudo-random sequence: pick N sets R to a number from 0 to N - 1.
seed=20240611
pick() {
  seed=$(((seed * 1103515245 + 12345) % 2147483648))
  R=$(((seed / 65536) % $1))
}
# choose VAR word…: sets VAR to one of the words.
choose() {
  local var=$1
  shift
  local words=("$@")
  pick ${#words[@]}
  printf -v "$var" '%s' "${words[R]}"
}

# Each line once plain, with --json, with --explain and with both.
four() {
  printf '%s\n' "$*" "$* --json" "$* --explain" "$* --json --explain"
}
two() {
  printf '%s\n' "$*" "$* --json"
}

generate_fit() {
  local i rfl rst aflm ecc hhd sph cyl axis hsa extra
  for ((i = 0; i < 230; ++i)); do
    choose rfl 7.80 7.45 8.00 7.10 6.50 9.20 8.35 43.25 7,85
    choose rst 0 0.20 0.25 0.26 0.34 0.35 0.44 0.45 0.50 0.59 0.60 0.70 -0.30 -0.05
    if [[ $rfl == 43.25 || $rfl == 7,85 ]]; then rst=7.60; else rst=$(awk -v a="$rfl" -v d="$rst" 'BEGIN { printf "%.2f", a - d }'); fi
    choose aflm 0 10 44 45 90 134 135 160 180
    choose ecc 0.19 0.20 0.30 0.45 0.47 0.48 0.55 0.64 0.65 0.70 -1 0.199 0,46
    choose hhd 11.1 11.2 11.5 12.2 12.3 12.6 12.7 10.0 15.0 11,9
    choose sph -3 0.5 -0.75 1 -1 6 -12 25 30 -0.25 3.25
    choose cyl 0 -1 -2.25 -3.5 2 -6 -0.75 -0.5 1.25
    choose axis 180 90 0 45 170 10
    choose hsa 12 5 25 14
    choose extra "" "" "" "--prism yes" "--prism no" "--skip-check" "--eye LA" "--prism yes --eye LA"
    four fit --rfl "$rfl" --rst "$rst" --aflm "$aflm" --ecc "$ecc" --hhd "$hhd" --sph "$sph" \
      --cyl "$cyl" --axis "$axis" --hsa "$hsa" $extra
  done
  # Edges and refusals.
  local base="--rfl 7.80 --rst 7.60 --aflm 0 --ecc 0.45 --hhd 11.5"
  local refr="--sph -3 --cyl -1 --axis 180 --hsa 12"
  four fit $base $refr
  four fit $base --sph 30 --cyl 10 --axis 0 --hsa 25
  four fit $base --sph 30 --cyl 0 --axis 0 --hsa 5
  four fit $base --sph 28 --cyl 2 --axis 90 --hsa 25
  four fit --rfl 7.80 --rst 7.60 --aflm 0 --ecc 0.45 --hhd 11.5 --sph -30 --cyl -15 --axis 0 --hsa 25
  four fit --rfl 5.00 --rst 5.00 --aflm 0 --ecc 0.45 --hhd 10 $refr
  four fit --rfl 20 --rst 19.5 --aflm 0 --ecc 0.45 --hhd 15 $refr
  four fit --rfl 4.99 --rst 7.60 --aflm 0 --ecc 0.45 --hhd 11.5 $refr
  four fit --rfl 7.80 --rst 20.01 --aflm 0 --ecc 0.45 --hhd 11.5 $refr
  four fit --rfl 7.80 --rst 7.60 --aflm -99 --ecc 0.45 --hhd 11.5 $refr
  four fit --rfl 7.80 --rst 7.60 --aflm 181 --ecc 0.45 --hhd 11.5 $refr
  four fit --rfl 7.80 --rst 7.60 --aflm 0 --ecc 1.01 --hhd 11.5 $refr
  four fit --rfl 7.80 --rst 7.60 --aflm 0 --ecc -1.01 --hhd 11.5 $refr
  four fit --rfl 7.80 --rst 7.60 --aflm 0 --ecc 0.45 --hhd 9.9 $refr
  four fit $base --sph 30.25 --cyl -1 --axis 180 --hsa 12
  four fit $base --sph -3 --cyl 15.25 --axis 180 --hsa 12
  four fit $base --sph -3 --cyl -1 --axis 181 --hsa 12
  four fit $base --sph -3 --cyl -1 --axis 180 --hsa 26
  four fit $base --sph -3 --cyl -1 --axis 180 --hsa 4
  four fit $base --sph abc --cyl -1 --axis 180 --hsa 12
  four fit $base --sph -3..0 --cyl -1 --axis 180 --hsa 12
  four fit $base --sph -99 --cyl -1 --axis 180 --hsa 12
  four fit $base --sph -3 --cyl -1 --axis 180
  four fit $base --sph -3 --cyl -1 --axis 180 --hsa 12 --prism maybe
  four fit $base --sph -3 --cyl -1 --axis 180 --hsa 12 --eye XA
  four fit $base --sph -3 --cyl -1 --axis 180 --hsa 12 --unknown 1
  four fit $base --sph -3 --cyl -1 --axis 180 --hsa 12 --hsa 14
  four fit --rfl 30 --rst 60 --aflm 0 --ecc 0.45 --hhd 11.5 $refr
  four fit --rfl 29.99 --rst 7.60 --aflm 0 --ecc 0.45 --hhd 11.5 $refr
  four fit --rfl 7.80 --rst 7.60 --aflm 0 --ecc 0.65 --hhd 11.5 $refr --skip-check
  four fit --rfl 7.80 --rst 7.60 --aflm 0 --ecc 0.19 --hhd 11.5 $refr --skip-check
  four fit --rfl 7.80 --rst 7.60 --aflm 0 --ecc -1 --hhd 11.5 $refr --skip-check
  printf '%s\n' "fit" "fit --help" "help fit" "fit --json" "fit $base --json --explain --pdf"
}

generate_refit() {
  local i type mat rfl rst fl st a stab sph cyl axis hsa frfl frst fmat dg btx extra args
  for ((i = 0; i < 230; ++i)); do
    choose type SPH RT BT BTX VPT
    choose mat ZYQ Boston-EQ-UV PA-HDS-UV boston-es2-uv Boston-XO2-UV
    choose rfl 7.80 8.20 7.40 7,60
    choose rst 0.25 0.40 0.60 0.80 0.20 0.30
    rst=$(awk -v a="${rfl/,/.}" -v d="$rst" 'BEGIN { printf "%.2f", a - d }')
    choose fl -3.00 2.00 -8.00 0 -0.25
    choose st 0.75 2.25 2.50 1.25 -0.50
    st=$(awk -v a="$fl" -v d="$st" 'BEGIN { printf "%.2f", a - d }')
    choose a 10 90 0 170 45
    choose stab "" "" "--stab 5" "--stab -10" "--stab 0"
    choose sph -0.50 -0.75 1.25 0 -4 30
    choose cyl 0 -0.75 1.25 -2 -0.25 0.25
    choose axis 0 60 87 90 178 3 93 45
    choose hsa 12 14 25
    choose frfl same plus minus
    case $frfl in
      same) frfl=${rfl/,/.} ;;
      plus) frfl=$(awk -v a="${rfl/,/.}" 'BEGIN { printf "%.2f", a + 0.05 }') ;;
      minus) frfl=$(awk -v a="${rfl/,/.}" 'BEGIN { printf "%.2f", a - 0.10 }') ;;
    esac
    choose frst "" "" 7.40 7.70 "$frfl" 7.95
    choose fmat Boston-EQ-UV ZYQ Boston-ES-UV
    choose dg "" 9.6 9.2 9.4 10.0
    choose btx "" "--btx yes" "--btx no"
    choose extra "" "" "--without-return" "--eye LA"
    args="--trial-type $type --trial-mat $mat --trial-rfl $rfl"
    case $type in RT | BT | BTX) args+=" --trial-rst $rst" ;; esac
    args+=" --trial-fl $fl"
    case $type in BT | BTX | VPT) args+=" --trial-st $st" ;; esac
    case $type in BTX | VPT) args+=" --trial-a $a" ;; esac
    args+=" $stab --sph $sph --cyl $cyl --axis $axis --hsa $hsa --final-rfl $frfl"
    [[ -n $frst ]] && args+=" --final-rst $frst"
    args+=" --final-mat $fmat"
    [[ -n $dg ]] && args+=" --dg $dg"
    four refit $args $btx $extra
  done
  # Edges and refusals.
  local sph="--trial-type SPH --trial-mat ZYQ --trial-rfl 7.80 --trial-fl -3"
  local final="--final-rfl 7.80 --final-mat Boston-EQ-UV"
  four refit $sph --sph -0.50 --hsa 12 $final
  four refit $sph --sph 30 --cyl 9.75 --axis 0 --hsa 25 $final
  four refit $sph --sph 30 --cyl 0 --axis 0 --hsa 25 --final-rfl 7.80 --final-rst 7.40 --final-mat ZYQ
  four refit --trial-type SPH --trial-mat ZYQ --trial-rfl 7.80 --trial-fl 30 --sph 30 --hsa 12 $final
  four refit --trial-type SPH --trial-mat ZYQ --trial-rfl 7.80 --trial-fl -30 --sph -30 --hsa 12 $final
  four refit --trial-type RT --trial-mat ZYQ --trial-rfl 7.80 --trial-rst 7.60 --trial-fl -3 --sph -0.5 --hsa 12 $final
  four refit --trial-type RT --trial-mat ZYQ --trial-rfl 7.80 --trial-rst 7.55 --trial-fl -3 --sph -0.5 --hsa 12 $final
  four refit --trial-type RT --trial-mat ZYQ --trial-rfl 7.60 --trial-rst 7.80 --trial-fl -3 --sph -0.5 --hsa 12 $final
  four refit --trial-type BT --trial-mat ZYQ --trial-rfl 7.80 --trial-rst 7.40 --trial-fl -3 --trial-st -2.5 --sph -0.5 --hsa 12 $final
  four refit --trial-type BT --trial-mat ZYQ --trial-rfl 7.80 --trial-rst 7.40 --trial-fl -3 --trial-st -5.25 --sph -0.5 --hsa 12 $final
  four refit --trial-type RT --trial-mat ZYQ --trial-rfl 7.80 --trial-rst 7.40 --trial-fl -3.00 --sph -0.75 --cyl -0.75 --axis 87 --hsa 12 $final --btx yes
  four refit --trial-type RT --trial-mat ZYQ --trial-rfl 7.80 --trial-rst 7.40 --trial-fl -3.00 --sph -0.75 --cyl -0.75 --axis 87 --hsa 12 $final --btx no
  four refit --trial-type RT --trial-mat ZYQ --trial-rfl 7.80 --trial-rst 7.40 --trial-fl -3.00 --sph -0.75 --cyl -0.75 --axis 87 --hsa 12 $final
  four refit $sph --sph -0.50 --hsa 12 --final-rfl 7.80 --final-mat Unbekannt
  four refit $sph --sph -0.50 --hsa 12 --final-rfl 7.80 --final-mat ZYQ --dg 4.9
  four refit $sph --sph -0.50 --hsa 12 --final-rfl 4.95 --final-mat ZYQ
  four refit $sph --sph -0.50 --hsa 12 --final-rfl 20.05 --final-mat ZYQ
  four refit $sph --sph -0.50 --hsa 12 --final-rfl -99 --final-mat ZYQ
  four refit $sph --sph -0.50 --hsa 12 $final --trial-rst 7.40
  four refit $sph --sph -0.50 --hsa 12 $final --trial-a 10
  four refit --trial-type XYZ --trial-mat ZYQ --trial-rfl 7.80 --trial-fl -3 --sph -0.50 --hsa 12 $final
  four refit --trial-type SPH --trial-mat Glas --trial-rfl 7.80 --trial-fl -3 --sph -0.50 --hsa 12 $final
  four refit $sph --sph -0.50 --hsa 12 $final --btx vielleicht
  four refit $sph --sph -0.50 --axis 200 --cyl -1 --hsa 12 $final
  four refit $sph --sph -0.50 --hsa 12
  printf '%s\n' "refit" "refit --help" "help refit"
}

generate_topo() {
  local i rfl rst aflm rs mw
  for ((i = 0; i < 70; ++i)); do
    choose rfl 7.80 7.45 8.20 43.25 7,65
    choose rst 7.60 7.45 7.20 8.00 44
    choose aflm 0 90 45 180 -99 135
    choose rs "8.00 7.90 8.10 7.70" "7.90 7.70 7.95 7.65" "7.80 7.60 7.80 7.60" "7.70 7.50 7.70 7.50" \
      "9.00 8.80 9.10 8.70" "8,10 7,85 8,05 7,80"
    set -- $rs
    choose mw "" "" "--mw 15" "--mw 35" "--mw 20"
    two topo --rfl "$rfl" --rst "$rst" --aflm "$aflm" --rs1 "$1" --rs2 "$2" --rs3 "$3" --rs4 "$4" $mw
  done
  two topo --rfl 7.80 --rst 7.60 --aflm 0 --rs1 8.00 --rs2 7.90 --rs3 8.10
  two topo --rfl 7.80 --rst 7.60 --aflm 0 --rs1 4.99 --rs2 7.90 --rs3 8.10 --rs4 7.70
  two topo --rfl 7.80 --rst 7.60 --aflm 0 --rs1 8.00 --rs2 7.90 --rs3 8.10 --rs4 7.70 --mw 36
  two topo --rfl 7.80 --rst 7.60 --aflm 0 --rs1 8.00 --rs2 7.90 --rs3 8.10 --rs4 7.70 --explain
  printf '%s\n' "topo" "help topo"
}

generate_hsa() {
  local i sph cyl axis hsa
  for ((i = 0; i < 70; ++i)); do
    choose sph -5 -0.75 0 3.25 12 -25 25 8,5
    choose cyl "" 0 -1 -2.25 1.5 -12 12
    choose axis 0 90 180 45 -100 170
    choose hsa 5 12 14 25
    if [[ -z $cyl || $cyl == 0 ]]; then
      two hsa --sph "$sph" ${cyl:+--cyl $cyl} --hsa "$hsa"
    else
      two hsa --sph "$sph" --cyl "$cyl" --axis "$axis" --hsa "$hsa"
    fi
  done
  two hsa --sph -5 --cyl -1 --hsa 12
  two hsa --sph -5 --axis 90 --hsa 12
  two hsa --sph 25.25 --hsa 12
  two hsa --sph 25 --cyl 12 --axis 0 --hsa 25
  two hsa --sph -5 --hsa 4
  printf '%s\n' "hsa" "help hsa"
}

generate_q() {
  local q
  for q in -0.25 0 0.3 -1 1 -0.0049 -0.005 -999 -998.99 2,5 -0,30 abc; do
    two q --q "$q"
    two q --ecc "$q"
  done
  two q --q -0.25 --ecc 0.5
  printf '%s\n' "q" "help q" "help" "--version" "unknown" ""
}

generate() {
  generate_fit
  generate_refit
  generate_topo
  generate_hsa
  generate_q
}

# The answers of one binary to one line in both locales, into a file of their own.
answer() {
  local binary=$1 file=$2 locale status
  shift 2
  for locale in "${locales[@]}"; do
    status=0
    env -i PATH=/usr/bin:/bin HOME="$file.home" LANG="$locale" QT_QPA_PLATFORM=offscreen \
      "$binary" "$@" >"$file.out" 2>"$file.err" </dev/null || status=$?
    printf '### %s: quon-calc %s\nstatus %d\n--- stdout\n' "$locale" "$*" "$status"
    cat "$file.out"
    printf '\n--- stderr\n'
    cat "$file.err"
    printf '\n'
  done >"$file"
  rm -f "$file.out" "$file.err"
}

# The answers of one binary to every line, in the lines' order. Each start of quon-calc
# loads its libraries, which takes most of a run's time: QUON_COMPARE_JOBS runs (default 2)
# go at once.
answers() {
  local binary=$1 dir count i
  dir=$(mktemp -d)
  generate | awk '{ printf "%06d%s%s\n", NR, ($0 == "" ? "" : " "), $0 }' >"$dir/lines"
  xargs -P "${QUON_COMPARE_JOBS:-2}" -L 1 "$0" --answer "$binary" "$dir" <"$dir/lines"
  count=$(wc -l <"$dir/lines")
  for ((i = 1; i <= count; ++i)); do cat "$dir/$(printf '%06d' "$i")"; done
  rm -rf "$dir"
}

usage() {
  sed -n '/^#   tests/p' "$0" | sed 's/^# //' >&2
  exit 2
}

report() {
  local lines=$1 expected=$2 actual=$3
  if cmp -s "$expected" "$actual"; then
    echo "$lines command lines in ${locales[*]}: identical answers ($((lines * ${#locales[@]})) runs each)"
  else
    diff -u "$expected" "$actual" | head -200
    echo "$lines command lines in ${locales[*]}: the answers DIFFER" >&2
    exit 1
  fi
}

[[ $# -ge 1 ]] || usage
[[ $1 == --answer ]] || lines=$(generate | wc -l)
case $1 in
  --answer)
    # One line's answers (for answers, through xargs): --answer BINARY DIR INDEX WORD…
    binary=$2 dir=$3 index=$4
    shift 4
    answer "$binary" "$dir/$index" "$@"
    ;;
  --list)
    generate
    ;;
  --write)
    [[ $# -eq 3 ]] || usage
    answers "$3" >"$2"
    echo "$lines command lines in ${locales[*]}: answers of $3 written to $2"
    ;;
  --check)
    [[ $# -eq 3 ]] || usage
    actual=$(mktemp)
    trap 'rm -f "$actual"' EXIT
    answers "$3" >"$actual"
    report "$lines" "$2" "$actual"
    ;;
  *)
    [[ $# -eq 2 ]] || usage
    expected=$(mktemp)
    actual=$(mktemp)
    trap 'rm -f "$expected" "$actual"' EXIT
    answers "$1" >"$expected"
    answers "$2" >"$actual"
    report "$lines" "$expected" "$actual"
    ;;
esac
