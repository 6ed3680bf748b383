#!/bin/bash
# velkora-print text on a large UTF-8 file to a job file, beside its floor
# (velkora-text-floor: the file decoded, printTextData on blocks of 1,000 lines, every
# chunk written to a file), each a fresh process, in turn, RUNS times (default 5): wall
# time, peak resident memory, and the ratio of each pair; then the median ratio.
#   bash bench/host/textJob.sh [BUILD_DIR] [RUNS] [MEGABYTES]   (default: build-release, 5, 200)
set -euo pipefail
build=$(cd "${1:-build-release}" && pwd)
runs=${2:-5}
megabytes=${3:-200}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Receipt lines of Chinese and ASCII, as the plug-in's own benchmark prints.
line='Receipt line 0123456789 中文 and ASCII, total 12.50'
lines=$(( megabytes * 1000 * 1000 / (${#line} + 9) ))
awk -v n="$lines" -v l="$line" 'BEGIN { for (i = 0; i < n; ++i) print l }' > "$work/text.txt"
echo "text: $(( $(stat -c %s "$work/text.txt") / 1000 / 1000 )) MB, $lines lines"
module="$build/velkora-9.so"
measure() { /usr/bin/time -f '%e %M' -o "$work/time" "$@" > /dev/null; cat "$work/time"; }
ours() { measure "$build/velkora-print" text "$work/text.txt" --plugin "$module" --max-length 100000 \
           --to "$work/ours.bin" --quiet; }
floor() { measure "$build/bench/host/velkora-text-floor" "$module" "$work/text.txt" "$work/floor.bin"; }
# One of each first, so that both find the file and the libraries in the page cache.
ours > /dev/null
floor > /dev/null
cmp "$work/ours.bin" "$work/floor.bin"
ratios=()
for run in $(seq "$runs"); do
  read -r oursSeconds oursKiB < <(ours)
  read -r floorSeconds floorKiB < <(floor)
  ratio=$(awk "BEGIN { printf \"%.2f\", $oursSeconds / $floorSeconds }")
  ratios+=("$ratio")
  echo "run $run: velkora-print ${oursSeconds} s, $(( oursKiB / 1024 )) MiB peak;" \
       "floor ${floorSeconds} s, $(( floorKiB / 1024 )) MiB peak; ratio $ratio"
done
echo "median ratio $(printf '%s\n' "${ratios[@]}" | sort -n | awk '{ r[NR] = $1 } END { print r[int((NR + 1) / 2)] }')"
