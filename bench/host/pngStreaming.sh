#!/bin/bash
# A 576 x 100,000 photo-like PNG printed to a job file, beside the toolkit decoding
# the same file alone, each a fresh process, in turn, RUNS times (default 3): wall
# time, peak resident memory, and the ratio of each pair.
#   bash bench/host/pngStreaming.sh [BUILD_DIR] [RUNS]     (default: build-release, 3)
set -euo pipefail
build=$(cd "${1:-build-release}" && pwd)
runs=${2:-3}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$build/bench/host/velkora-photo-png" "$work/photo.png" 576 100000
echo "photo: 576 x 100,000, $(( $(stat -c %s "$work/photo.png") / 1024 / 1024 )) MiB of PNG"
measure() { /usr/bin/time -f '%e %M' -o "$work/time" "$@" > /dev/null; cat "$work/time"; }
# One of each first, so that both find the file and the libraries in the page cache.
measure "$build/bench/host/velkora-toolkit-decode" "$work/photo.png" > /dev/null
measure "$build/velkora-print" image "$work/photo.png" --max-length 20 --to "$work/job.bin" --quiet > /dev/null
for run in $(seq "$runs"); do
  read -r ours oursKiB < <(measure "$build/velkora-print" image "$work/photo.png" --max-length 20 \
                             --to "$work/job.bin" --quiet)
  read -r theirs theirsKiB < <(measure "$build/bench/host/velkora-toolkit-decode" "$work/photo.png")
  echo "run $run: picture to job ${ours} s, $(( oursKiB / 1024 )) MiB peak;" \
       "toolkit decoding alone ${theirs} s, $(( theirsKiB / 1024 )) MiB peak;" \
       "ratio $(awk "BEGIN { printf \"%.2f\", $ours / $theirs }")"
done
