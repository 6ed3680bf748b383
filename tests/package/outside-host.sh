#!/bin/bash
# Installs a build into a fresh prefix, moves the prefix, then builds the outside host
# project against the package there and runs it; the installed velkora-print must find
# the installed module on its own.
#   tests/package/outside-host.sh BUILD_DIR CMAKE CXX_COMPILER GENERATOR [SANITIZERS]
set -euo pipefail
build=$1 cmake=$2 compiler=$3 generator=$4 sanitize=${5:-}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/velkora-9-package.XXXXXX")
trap 'rm -rf "$work"' EXIT

"$cmake" --install "$build" --prefix "$work/installed" >/dev/null
# The package and velkora-print find the module relative to themselves.
mv "$work/installed" "$work/prefix"

# A module built with sanitizers loads only into a program that carries their runtime.
flags=""
[ -z "$sanitize" ] || flags="-fsanitize=$sanitize"
"$cmake" -S "$here" -B "$work/build" -G "$generator" -DCMAKE_CXX_COMPILER="$compiler" \
  -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_PREFIX_PATH="$work/prefix" >/dev/null
"$cmake" --build "$work/build" >/dev/null
"$work/build/outside-host"

print=$work/prefix/bin/velkora-print
entries=$("$print" --list-entries | tr '\n' ' ')
if [ "$entries" != "GetSendBuffer Init printTextData _ZN8Velkora9C1Ev _ZN8Velkora9C2Ev " ]; then
  echo "FAIL: the installed velkora-print lists the entries '$entries'"
  exit 1
fi
job=$(printf 'AB\n' | "$print" text --quiet | od -An -tx1 | tr -d ' \n')
if [ "$job" != 41420d0a ]; then
  echo "FAIL: the installed velkora-print printed '$job' for the line AB, not 41420d0a"
  exit 1
fi
echo "installed velkora-print: found the module in lib/velkora-9 without --plugin"
