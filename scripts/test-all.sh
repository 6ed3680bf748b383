#!/bin/bash
# Installs what is missing, builds everything and runs every test: the Linux build with
# warnings as errors, the same tests under AddressSanitizer and UndefinedBehaviorSanitizer,
# ThreadSanitizer, memcheck load-unload cycles, the fuzz targets, and the Windows module
# under Wine. Stops at the first stage that fails; its exit status is the verdict.
#
#   scripts/test-all.sh [--no-install] [STAGE...]     STAGE: build asan tsan valgrind fuzz windows
#   --no-install skips scripts/install-deps.sh, for a machine that has what it needs.
#   The stage format (scripts/check-format.sh) runs when named.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
jobs=$(nproc)
install=yes
if [ "${1:-}" = --no-install ]; then
  install=""
  shift
fi
stages=("$@")
[ ${#stages[@]} -gt 0 ] || stages=(build asan tsan valgrind fuzz windows)

timings=()
stage() {
  local name=$1 began=$SECONDS
  shift
  echo "=== $name"
  "$@"
  timings+=("$(printf '%-9s %4d s' "$name" $((SECONDS - began)))")
}

buildAndTest() {
  local dir=$1
  shift
  cmake -S . -B "$dir" -G Ninja -DVELKORA_WERROR=ON "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
  ctest --test-dir "$dir" -j "$jobs" --output-on-failure --timeout 300
}

runStage() {
  case $1 in
    build) buildAndTest build ;;
    asan) ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
            buildAndTest build-asan -DVELKORA_SANITIZE=address,undefined -DVELKORA_BENCH=OFF ;;
    tsan) tests/stress/run-tsan.sh ;;
    valgrind) tests/stress/run-valgrind.sh ;;
    fuzz) fuzz/run.sh ;;
    windows) windows/test.sh ;;
    format) scripts/check-format.sh ;;
    *) echo "unknown stage: $1" >&2; exit 2 ;;
  esac
}

began=$SECONDS
[ -z "$install" ] || stage install scripts/install-deps.sh
for name in "${stages[@]}"; do
  stage "$name" runStage "$name"
done
echo
echo "=== all stages passed in $((SECONDS - began)) s"
printf '%s\n' "${timings[@]}"
