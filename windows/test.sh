#!/bin/bash
# Builds velkora-9.dll and the Windows test host, checks the module's export table and
# runs the host under Wine in a throwaway prefix. The exit status is the verdict.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build_dir=${VELKORA_WINDOWS_BUILD:-$(dirname "$here")/build-windows}
export VELKORA_WINDOWS_BUILD=$build_dir

timed() {
  local what=$1 began=$SECONDS
  shift
  echo "== $what"
  "$@"
  echo "== $what: $((SECONDS - began)) s"
}

timed "packages for Wine" "$here/install-packages.sh" wine
timed "velkora-9.dll and the Wine host" "$here/build-dll.sh" --with-host
timed "export table" "$here/export-table.sh" "$build_dir/velkora-9.dll" "$build_dir"

prefix=$(mktemp -d /tmp/velkora-9-wine.XXXXXX)
export WINEPREFIX=$prefix WINEARCH=win32 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
cleanUp() {
  wineserver -k 2>/dev/null || true
  rm -rf "$prefix"
}
trap cleanUp EXIT
timed "first Wine start" wineboot --init
timed "the Wine host" wine "$build_dir/velkora-9-wine-host.exe"
