#!/bin/bash
# rastertovelkora9 beside CUPS's own thermal-printer filter, rastertolabel with the
# DYMO model's PPD (made with ppdc from CUPS's sample.drv), as whole processes on the
# same raster job read from a file, in turn: ours, theirs, ours, theirs... Prints, for
# the job uncompressed and compressed, inked and blank (velkora-cups-raster-job), the
# median wall time of each and the median of the ratios ours/theirs taken pair by pair.
#
#   bench/cups/filterVsLabel.sh [-n RUNS] [-p PAGES] [-r ROWS] BUILD_DIR
#
# BUILD_DIR holds rastertovelkora9, the module and bench/cups/velkora-cups-raster-job
# (a release build). RUNS of each defaults to 11; the job is PAGES (10) pages of 576
# dots by ROWS (20,000).
set -euo pipefail

usage() {
  echo "usage: $0 [-n RUNS] [-p PAGES] [-r ROWS] BUILD_DIR" >&2
  exit 2
}
runs=11 pages=10 rows=20000
while getopts n:p:r: option; do
  case $option in
  n) runs=$OPTARG ;;
  p) pages=$OPTARG ;;
  r) rows=$OPTARG ;;
  *) usage ;;
  esac
done
shift $((OPTIND - 1))
[ $# -eq 1 ] || usage
build=$1
ours=$build/rastertovelkora9
maker=$build/bench/cups/velkora-cups-raster-job
label=$(cups-config --serverbin)/filter/rastertolabel
drv=$(cups-config --datadir)/drv/sample.drv
for file in "$ours" "$maker" "$label"; do
  [ -x "$file" ] || { echo "$0: no $file (build the release benchmarks; Debian's cups)" >&2; exit 1; }
done
command -v ppdc >/dev/null || { echo "$0: no ppdc (cups-ppdc)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM
ppdc -d "$work/ppd" "$drv"
export PPD=$work/ppd/dymo.ppd

# The median of the numbers on standard input.
median() {
  sort -g | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# Seconds one run of the filter takes; a failed run stops the benchmark.
timed() {
  local began ended
  began=$(date +%s%N)
  "$@" >/dev/null 2>"$work/errors" || { echo "$0: $1 failed:" >&2; cat "$work/errors" >&2; exit 1; }
  ended=$(date +%s%N)
  echo "$(((ended - began) / 1000)) 1000000" | awk '{ printf "%.4f\n", $1 / $2 }'
}

printf '%-34s %10s %10s %8s\n' "job" "ours s" "theirs s" "ratio"
for content in inked blank; do for mode in uncompressed compressed; do
  job=$work/job-$mode-$content.ras
  "$maker" "$pages" 576 "$rows" $mode $content >"$job"
  : >"$work/ours" >"$work/theirs" >"$work/ratios"
  # One run of each first, to fill the page cache.
  timed "$ours" 1 bench job 1 "" "$job" >/dev/null
  timed "$label" 1 bench job 1 "" "$job" >/dev/null
  for ((i = 0; i < runs; ++i)); do
    a=$(timed "$ours" 1 bench job 1 "" "$job")
    b=$(timed "$label" 1 bench job 1 "" "$job")
    echo "$a" >>"$work/ours"
    echo "$b" >>"$work/theirs"
    echo "$a $b" | awk '{ printf "%.4f\n", $1 / $2 }' >>"$work/ratios"
  done
  printf '%-34s %10s %10s %7sx\n' "$pages x 576 x $rows, $mode, $content" "$(median <"$work/ours")" \
    "$(median <"$work/theirs")" "$(median <"$work/ratios")"
done; done
