#!/bin/bash
# Builds the plug-in and its tests under ThreadSanitizer and runs the test that calls
# both entries from 8 threads at once, each on its own argument objects, against the
# same calls made in turn. Any race report or failed comparison ends it non-zero.
#
#   tests/stress/run-tsan.sh [REPEATS]
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
build=${VELKORA_TSAN_BUILD:-$root/build-tsan}
repeats=${1:-100}

# The tsan preset: GCC, whose runtime is a shared library, so the module links against
# it like any other.
cmake -S "$root" --preset tsan -B "$build" >/dev/null
cmake --build "$build" --target velkora-plugin-tests

# Each repeat starts the threads anew and so meets another interleaving.
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 ${TSAN_OPTIONS:-}" \
  "$build/tests/plugin/velkora-plugin-tests" \
  --gtest_filter=Entries.CallsOnSeveralThreadsMatchCallsInTurn \
  --gtest_repeat="$repeats" --gtest_brief=1
echo "ThreadSanitizer passed: 8 threads, $repeats repeats"
