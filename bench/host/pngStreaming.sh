#!/bin/bash
# 576 x 100,000 photo-like PNGs of each kind printed to a job file, beside the toolkit
# decoding the same file alone and beside the floor under both, the file's zlib stream
# inflated alone. Each is a fresh process, the three in turn (ours, toolkit, inflate,
# ours...), RUNS times after one of each not counted. Prints per kind the medians of the
# wall time and of the peak resident memory, and the median (min-max) of the ratios
# taken run by run.
#   bash bench/host/pngStreaming.sh [BUILD_DIR] [RUNS] [KIND...]
#     (default: build-release, 7, grey grey-alpha palette rgb rgba)
set -euo pipefail
build=$(cd "${1:-build-release}" && pwd)
runs=${2:-7}
shift $(($# < 2 ? $# : 2))
kinds=${*:-grey grey-alpha palette rgb rgba}
[[ $runs =~ ^[1-9][0-9]*$ ]] || { echo "usage: $0 [BUILD_DIR] [RUNS] [KIND...]" >&2; exit 2; }
for tool in velkora-photo-png velkora-toolkit-decode velkora-png-inflate; do
  [ -x "$build/bench/host/$tool" ] || { echo "$0: no $build/bench/host/$tool: build the benchmarks first" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

export LC_ALL=C
# Appends "seconds peak_KiB" of one run of the command after $1 to the file $work/$1.
measure() {
  local side=$1 start=$EPOCHREALTIME
  shift
  /usr/bin/time -f %M -o "$work/peak" "$@" > /dev/null
  echo "$(awk "BEGIN { print $EPOCHREALTIME - $start }") $(cat "$work/peak")" >> "$work/$side"
}
# One of each, in turn.
measureAll() {
  measure ours "$build/velkora-print" image "$work/photo.png" --max-length 20 --to "$work/job.bin" --quiet
  measure toolkit "$build/bench/host/velkora-toolkit-decode" "$work/photo.png"
  measure floor "$build/bench/host/velkora-png-inflate" "$work/photo.png"
}
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
# Median (min-max) of the ratios of column 1 of files $1 and $2, line by line.
ratios() {
  paste -d ' ' "$work/$1" "$work/$2" | awk '{ print $1 / $3 }' | sort -g \
    | awk '{ v[NR] = $1 } END { m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2;
                               printf "%.2f (%.2f-%.2f)", m, v[1], v[NR] }'
}

printf '%-10s %5s %8s %8s %8s %17s %17s %17s %6s %6s\n' kind "MiB" "ours s" "toolkit" "inflate" \
  "ours/toolkit" "ours/inflate" "toolkit/inflate" "oursMB" "tkMB"
for kind in $kinds; do
  "$build/bench/host/velkora-photo-png" "$work/photo.png" 576 100000 "$kind"
  : > "$work/ours"; : > "$work/toolkit"; : > "$work/floor"
  # One of each first, so that all find the file and the libraries in the page cache.
  measureAll
  : > "$work/ours"; : > "$work/toolkit"; : > "$work/floor"
  for _ in $(seq "$runs"); do
    measureAll
  done
  printf '%-10s %5d %8.3f %8.3f %8.3f %17s %17s %17s %6.0f %6.0f\n' "$kind" \
    $(($(stat -c %s "$work/photo.png") / 1024 / 1024)) \
    "$(cut -d ' ' -f 1 "$work/ours" | median)" "$(cut -d ' ' -f 1 "$work/toolkit" | median)" \
    "$(cut -d ' ' -f 1 "$work/floor" | median)" \
    "$(ratios ours toolkit)" "$(ratios ours floor)" "$(ratios toolkit floor)" \
    "$(cut -d ' ' -f 2 "$work/ours" | median | awk '{ print $1 / 1024 }')" \
    "$(cut -d ' ' -f 2 "$work/toolkit" | median | awk '{ print $1 / 1024 }')"
done
