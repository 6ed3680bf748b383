#!/bin/bash
# Builds velkora-9.dll of one Qt line and the Windows test host, checks the module's
# export table and runs the host under Wine in a throwaway prefix, from a folder on
# drive C: laid out as a host deploys the module. The exit status is the verdict.
#   windows/test.sh [--qt 5|4]
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
line=5
if [ $# -gt 0 ]; then
  [ "$1" = --qt ] && [ $# -eq 2 ] || { echo "usage: $0 [--qt 5|4]" >&2; exit 2; }
  line=$2
fi
case $line in
  5) build_dir=${VELKORA_WINDOWS_BUILD:-$(dirname "$here")/build-windows} ;;
  4) build_dir=${VELKORA_WINDOWS_BUILD:-$(dirname "$here")/build-windows-qt4} ;;
  *) echo "$0: --qt takes 5 or 4, not '$line'" >&2; exit 2 ;;
esac
export VELKORA_WINDOWS_BUILD=$build_dir

tests=$(dirname "$here")/tests/windows
source "$tests/wine-machinery.sh"

timed "packages for Wine" "$here/install-packages.sh" wine
timed "velkora-9.dll (Qt $line) and the Wine host" "$here/build-dll.sh" --qt "$line" --with-host
timed "export table" "$tests/export-table.sh" "$build_dir/velkora-9.dll" "$build_dir" "$line"

prefix=$(mktemp -d /tmp/velkora-9-wine.XXXXXX)
export WINEPREFIX=$prefix WINEARCH=win32 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
cleanUp() {
  wineserver -k 2>/dev/null || true
  rm -rf "$prefix"
}
trap cleanUp EXIT
timed "first Wine start" wineboot --init

# On drive C: Qt 4's built-in plug-in folder, a Unix path, leads nowhere, so the host
# finds the codecs only where a host deploys them: codecs/ beside it.
deployed="$prefix/drive_c/velkora-host"
mkdir -p "$deployed"
cp "$build_dir"/*.dll "$build_dir/velkora-9-wine-host.exe" "$deployed/"
[ ! -d "$build_dir/codecs" ] || cp -r "$build_dir/codecs" "$deployed/"
cd "$deployed"
timed "the Wine host" wine 'C:\velkora-host\velkora-9-wine-host.exe'
if [ "$line" = 4 ]; then
  rm -rf "$deployed/codecs"
  timed "the Wine host without the codec plug-in" wine 'C:\velkora-host\velkora-9-wine-host.exe' --without-gbk
fi
