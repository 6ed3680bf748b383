#!/bin/bash
# Installs what is missing, builds everything and runs every test: the Linux build with
# warnings as errors, the same tests under AddressSanitizer and UndefinedBehaviorSanitizer,
# ThreadSanitizer, memcheck load-unload cycles, the fuzz targets, the module on the Qt 4
# and Qt 6 lines, the Windows modules for Qt 5 and Qt 4 under Wine, the Windows packages
# unpacked and installed under Wine, and the Wine machinery for a Windows velkora-print
# (COM1 on a pty, a CUPS queue as a Windows printer), and velkora-print.exe held to the
# Linux tool under Wine. Stops at the first stage that
# fails; its exit status is the verdict.
#
#   scripts/test-all.sh [--no-install] [STAGE...]
#     STAGE: format build asan tsan valgrind fuzz qt4 qt6 windows windows-qt4
#            windows-package windows-ports windows-tool
#   --no-install skips scripts/install-deps.sh, for a machine that has what it needs.
#
# The Qt 4 stages build Qt 4.8.7 from source (toolkit/qt4-source.sh says where it looks).
# Without a source they are skipped with a notice, except with CI=true, where they count.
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
[ ${#stages[@]} -gt 0 ] || stages=(format build asan tsan valgrind fuzz qt4 qt6 windows windows-qt4 windows-package windows-ports windows-tool)

timings=()
stage() {
  local name=$1 began=$SECONDS
  shift
  echo "=== $name"
  "$@"
  timings+=("$(printf '%-15s %4d s' "$name" $((SECONDS - began)))")
}

# A stage's build and tests by its presets in CMakePresets.json, on every core this
# machine gives the script (the presets' 8 are for a build by hand).
buildAndTest() {
  local preset=$1
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset" -j "$jobs"
}

# Runs a Qt 4 stage when there is a Qt 4.8 source to build from.
withQt4Source() {
  local status=0
  toolkit/qt4-source.sh >/dev/null || status=$?
  if [ $status -eq 3 ] && [ "${CI:-}" != true ]; then
    echo "skipped: no Qt 4.8 source (above); set VELKORA_QT4_SOURCE to run this stage"
    return 0
  fi
  [ $status -eq 0 ] || return $status
  "$@"
}

qt4() {
  toolkit/build-qt4.sh linux
  buildAndTest qt4
}

qt6() {
  windows/install-packages.sh qt6
  buildAndTest qt6
}

# The Qt 4 package where there is a Qt 4.8 source, the others always.
windowsPackages() {
  local status=0
  toolkit/qt4-source.sh >/dev/null 2>&1 || status=$?
  if [ $status -eq 3 ] && [ "${CI:-}" != true ]; then
    echo "the Qt 4 package is skipped: no Qt 4.8 source (toolkit/qt4-source.sh says where it looks)"
    tests/package/windows-packages.sh 5 print
    return
  fi
  [ $status -eq 0 ] || return $status
  tests/package/windows-packages.sh 5 4 print
}

runStage() {
  case $1 in
    build) toolkit/build-pappl.sh && buildAndTest default ;;
    asan) toolkit/build-pappl.sh && buildAndTest asan ;;
    tsan) tests/stress/run-tsan.sh ;;
    valgrind) tests/stress/run-valgrind.sh ;;
    fuzz) fuzz/run.sh ;;
    qt4) withQt4Source qt4 ;;
    qt6) qt6 ;;
    windows) windows/test.sh --qt 5 ;;
    windows-qt4) withQt4Source windows/test.sh --qt 4 ;;
    windows-package) windowsPackages ;;
    windows-ports) tests/windows/wine-ports.sh ;;
    windows-tool) tests/windows/tool-test.sh ;;
    format) toolkit/build-pappl.sh && scripts/check-format.sh ;;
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
