#!/bin/bash
# The picture benchmark beside @point-of-sale/receipt-printer-encoder on the same
# 576 x 20,000 picture and dithering, the ratios, and the peak memory of a
# 576 x 50,000 picture job.
#   bash bench/host/compare.sh [BUILD_DIR]     (default: build)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-build}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

if [ ! -d "$here/encoder/node_modules" ]; then
  (cd "$here/encoder" && npm ci --no-audit --no-fund --loglevel=error)
fi

"$build/bench/host/velkora-print-bench" --benchmark_repetitions=5 \
  --benchmark_out="$work/ours.json" --benchmark_out_format=json
(cd "$here/encoder" && node encoder-bench.mjs) > "$work/theirs.jsonl"
echo
node "$here/encoder/ratios.mjs" "$work/ours.json" "$work/theirs.jsonl"

echo
node "$here/encoder/long-picture.mjs" "$work/long.png" 50000
/usr/bin/time -f '%M' -o "$work/peak" \
  "$build/velkora-print" image "$work/long.png" --to "$work/long.bin" --quiet
/usr/bin/time -f '%M' -o "$work/baseline" \
  "$build/velkora-print" text --to "$work/short.bin" --quiet <<< "OK"
echo "576 x 50,000 RGB picture job: peak resident memory $(( $(cat "$work/peak") / 1024 )) MiB" \
     "($(( $(cat "$work/baseline") / 1024 )) MiB for a one-line text job)," \
     "job $(( $(stat -c %s "$work/long.bin") / 1024 )) KiB"
