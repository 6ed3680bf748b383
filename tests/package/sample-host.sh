#!/bin/bash
# The sample host the Windows module zips carry, built here against the Linux Qt 5 and
# run with the build's module: the job file it writes is the one velkora-print makes of
# the same text and picture, byte for byte.
#   tests/package/sample-host.sh MODULE VELKORA_PRINT CXX_COMPILER [SANITIZERS]
set -euo pipefail
module=$1 print=$2 compiler=$3 sanitize=${4:-}
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$(dirname "$here")")
work=$(mktemp -d "${TMPDIR:-/tmp}/velkora-9-sample.XXXXXX")
trap 'rm -rf "$work"' EXIT

# A module built with sanitizers loads only into a program that carries their runtime.
flags=()
[ -z "$sanitize" ] || flags=("-fsanitize=$sanitize")
# shellcheck disable=SC2046
"$compiler" -std=c++11 -Wall -Wextra -Werror -fPIC "${flags[@]}" -I"$root/plugin/include" \
  "$root/windows/package/sample/sample-host.cpp" -o "$work/sample-host" $(pkg-config --cflags --libs Qt5Core Qt5Gui)
"$work/sample-host" "$work/sample.bin" "$module"

python3 "$here/sample-job.py" "$work"
"$print" print "$work/sample.txt" "$work/sample.pbm" --to "$work/velkora-print.bin"
if ! cmp "$work/velkora-print.bin" "$work/sample.bin"; then
  echo "FAIL: the sample host's job differs from velkora-print's of the same text and picture"
  exit 1
fi
echo "ok: the sample host's job is velkora-print's, $(stat -c %s "$work/sample.bin") bytes"
