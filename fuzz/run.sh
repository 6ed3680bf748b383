#!/bin/bash
# Builds the fuzz targets with clang and runs each one. By default a fixed number of
# executions from a fixed random seed, for CI; with --long SECONDS, each target for that
# long, keeping what it finds in the build directory for the next long run.
# Any crash, sanitizer report, leak, timeout or failed check ends the run non-zero.
#
#   fuzz/run.sh [--long SECONDS] [TARGET...]
#     TARGET: getSendBuffer printTextData decodeJob rasterPages pngRows
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${VELKORA_FUZZ_BUILD:-$root/build-fuzz}
seconds=""
if [ "${1:-}" = "--long" ]; then
  seconds=${2:?"--long needs a number of seconds"}
  shift 2
fi

# About a minute each on one core of this machine.
declare -A executions=(
  [getSendBuffer]=80000
  [printTextData]=200000
  [decodeJob]=150000
  [rasterPages]=8000
  [pngRows]=100000
)
# The raster library reserves a row buffer as long as a page header says before the
# filter may refuse the header: address space never touched, not memory, so one
# allocation of that size is no finding.
declare -A options=(
  [rasterPages]=-malloc_limit_mb=16384
)
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(getSendBuffer printTextData decodeJob rasterPages pngRows)
for target in "${targets[@]}"; do
  [ -n "${executions[$target]:-}" ] || { echo "unknown fuzz target: $target" >&2; exit 2; }
done

cmake -S "$root/fuzz" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$build"

export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
for target in "${targets[@]}"; do
  # New inputs go to the work corpus, never into the seeds in the repository.
  work=$build/corpus/$target
  artifacts=$build/artifacts/$target
  if [ -n "$seconds" ]; then
    limits=(-max_total_time="$seconds")
  else
    rm -rf "$work"
    limits=(-runs="${executions[$target]}" -seed=1)
  fi
  mkdir -p "$work" "$artifacts"
  echo "== fuzzing $target"
  "$build/$target-fuzzer" "${limits[@]}" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 ${options[$target]:-} \
    -artifact_prefix="$artifacts/" "$work" "$root/fuzz/seeds/$target"
done
echo "fuzzing passed: ${targets[*]}"
