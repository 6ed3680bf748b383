#!/bin/bash
# Builds the load-unload host and runs it under memcheck: load the module, call each
# entry on every shared job case, free the results, unload, 1,000 times by default.
# Any memory error or any block definitely lost ends it non-zero.
#
#   tests/stress/run-valgrind.sh [CYCLES]
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
build=${VELKORA_VALGRIND_BUILD:-$root/build-valgrind}
cycles=${1:-1000}

cmake -S "$root/tests/stress" -B "$build" -G Ninja >/dev/null
cmake --build "$build"

# --keep-debuginfo: a leak made by the module is still named after the module is unloaded.
valgrind --tool=memcheck --error-exitcode=1 --leak-check=full \
  --show-leak-kinds=definite --errors-for-leak-kinds=definite \
  --keep-debuginfo=yes --track-origins=yes --num-callers=30 \
  "$build/velkora-load-unload-cycles" "$cycles"
echo "memcheck passed: $cycles load-unload cycles"
