#!/bin/sh
# Each entry and its floor, one call in a fresh process at a time, in turn: entry, floor,
# entry, floor... Prints, per job size, the medians of the call's time, minor faults and
# peak resident memory, and the median of the entry/floor ratios taken pair by pair.
#
#   bench/plugin/coldCalls.sh [-n RUNS] [-m MODULE] [-j image|text] BUILD_DIR
#
# BUILD_DIR holds bench/plugin/velkora-one-call. RUNS of each defaults to 11; MODULE to
# the plug-in of that build; -j measures one entry's jobs only.
set -eu

usage() {
    echo "usage: $0 [-n RUNS] [-m MODULE] [-j image|text] BUILD_DIR" >&2
    exit 2
}
runs=11 module= jobs="image text"
while getopts n:m:j: option; do
    case $option in
    n) runs=$OPTARG ;;
    m) module=$OPTARG ;;
    j) jobs=$OPTARG ;;
    *) usage ;;
    esac
done
shift $((OPTIND - 1))
[ $# -eq 1 ] || usage
case $runs in '' | *[!0-9]*) usage ;; esac
runner=$1/bench/plugin/velkora-one-call
module=${module:-$1/velkora-9.so}
[ -x "$runner" ] || { echo "$0: no $runner: build the benchmarks first" >&2; exit 1; }
[ -f "$module" ] || { echo "$0: no plug-in at $module" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM

# The median of the numbers on standard input.
median() {
    sort -g | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

printf '%-5s %7s %10s %10s %6s %7s %9s %9s %9s %9s %6s\n' job count "entry us" "floor us" ratio "ns/row" \
    "faults" "floor" "peak KiB" "floor" ratio
measure() {
    kind=$1 count=$2
    : >"$work/entry"; : >"$work/floor"
    i=0
    while [ "$i" -lt "$runs" ]; do
        "$runner" "$kind" "$count" "$module" >>"$work/entry"
        "$runner" "$kind-floor" "$count" "$module" >>"$work/floor"
        i=$((i + 1))
    done
    # Fields: seconds S minor_faults F peak_kib P chunks C.
    entryTime=$(awk '{ print $2 * 1e6 }' "$work/entry" | median)
    floorTime=$(awk '{ print $2 * 1e6 }' "$work/floor" | median)
    timeRatio=$(paste "$work/entry" "$work/floor" | awk '{ print $2 / $10 }' | median)
    perRow=$(echo "$entryTime $count" | awk '{ print $1 * 1000 / $2 }')
    entryFaults=$(awk '{ print $4 }' "$work/entry" | median)
    floorFaults=$(awk '{ print $4 }' "$work/floor" | median)
    entryPeak=$(awk '{ print $6 }' "$work/entry" | median)
    floorPeak=$(awk '{ print $6 }' "$work/floor" | median)
    peakRatio=$(echo "$entryPeak $floorPeak" | awk '{ print ($2 > 0 ? $1 / $2 : 0) }')
    printf '%-5s %7d %10.0f %10.0f %6.2f %7.1f %9.0f %9.0f %9.0f %9.0f %6.2f\n' "$kind" "$count" \
        "$entryTime" "$floorTime" "$timeRatio" "$perRow" "$entryFaults" "$floorFaults" \
        "$entryPeak" "$floorPeak" "$peakRatio"
}

for job in $jobs; do
    case $job in
    image) counts="1000 10000 20000 100000 400000" ;;
    text) counts="1000 20000 200000" ;;
    *) usage ;;
    esac
    for count in $counts; do
        measure "$job" "$count"
    done
done
