#!/bin/bash
# Prints the path of the Qt 4.8.7 source archive to build from, once its SHA-256 is
# checked, or says what to set and exits with 3 when there is none.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
source "$here/shared-folder.sh"
given=$(sharedFolder toolkit qt-4.8.7-core-gui.tar.xz)

fail() { echo "Qt 4.8 source: $*" >&2; exit 3; }

if [ -n "${VELKORA_QT4_SOURCE:-}" ]; then
  archive=$VELKORA_QT4_SOURCE
  [ -f "$archive" ] || fail "VELKORA_QT4_SOURCE=$archive is not a file"
  expected=${VELKORA_QT4_SHA256:-}
else
  archive=$given/qt-4.8.7-core-gui.tar.xz
  [ -f "$archive" ] || fail "no archive found; set VELKORA_QT4_SOURCE to a Qt 4.8.7 source archive \
(qt-everywhere-opensource-src-4.8.7.tar.gz, with VELKORA_QT4_SHA256 to check it), or place \
qt-4.8.7-core-gui.tar.xz and its README.md in $given"
  expected=$(sed -n 's/^SHA-256: *\([0-9a-f]\{64\}\).*/\1/p' "$given/README.md" 2>/dev/null | head -n 1)
  [ -n "$expected" ] || fail "$given/README.md gives no SHA-256 for $archive"
fi
if [ -n "$expected" ]; then
  actual=$(sha256sum "$archive" | cut -d' ' -f1)
  [ "$actual" = "$expected" ] || fail "$archive has SHA-256 $actual, not $expected"
fi
echo "$archive"
