#!/bin/bash
# Checks the tracked C and C++ files against .clang-format, and docs/floors.svg and .png
# against the floors the build draws now (scripts/draw-floors.sh --check, which needs
# PAPPL's build: toolkit/build-pappl.sh); the exit status is the verdict.
#   scripts/check-format.sh           lists the files clang-format would change and
#                                     checks the drawing of the floors
#   scripts/check-format.sh --fix     changes the C++ files in place
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
format=${CLANG_FORMAT:-clang-format}
mapfile -t files < <(git ls-files -- '*.c' '*.cc' '*.cpp' '*.h' '*.hpp')

case ${1:-} in
  --fix)
    "$format" -i "${files[@]}"
    echo "formatted ${#files[@]} files"
    ;;
  "")
    status=0
    unformatted=()
    for file in "${files[@]}"; do
      "$format" --dry-run -Werror "$file" 2>/dev/null || unformatted+=("$file")
    done
    if [ ${#unformatted[@]} -gt 0 ]; then
      printf '%s\n' "${unformatted[@]}"
      echo "${#unformatted[@]} of ${#files[@]} files differ from .clang-format (scripts/check-format.sh --fix)" >&2
      status=1
    else
      echo "all ${#files[@]} files as .clang-format lays them out"
    fi
    scripts/draw-floors.sh --check || status=1
    exit $status
    ;;
  *)
    echo "usage: $0 [--fix]" >&2
    exit 2
    ;;
esac
