#!/bin/bash
# Cross-builds velkora-9.dll for 32-bit Windows against the project's own Qt of one line
# and puts beside it what a host deploys with it. Builds that Qt first when its cache is
# not there.
#   windows/build-dll.sh [--qt 5|4] [--with-host] [--with-tool]
#     --qt 5 (default): Qt 5.15 hosts, into build-windows/
#     --qt 4: Qt 4.8 hosts, into build-windows-qt4/, with codecs/qcncodecs4.dll
#     --with-host: also the Wine test host (and the probes); without it a build folder
#                  keeps what it was configured with
#     --with-tool: also velkora-print.exe (Qt 5 only), with what it imports beside it;
#                  without it a build folder keeps what it was configured with
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(dirname "$here")
cache=${VELKORA_CACHE:-/var/cache/velkora-9}
line=5
tests=""
tool=""
while [ $# -gt 0 ]; do
  case $1 in
    --qt) line=${2:-}; shift 2 ;;
    --with-host) tests=ON; shift ;;
    --with-tool) tool=ON; shift ;;
    *) echo "usage: $0 [--qt 5|4] [--with-host] [--with-tool]" >&2; exit 2 ;;
  esac
done
case $line in
  5) default_build=build-windows; qt_dir=${VELKORA_QT_WINDOWS:-$cache/qt-5.15-i686} ;;
  4) default_build=build-windows-qt4; qt_dir=${VELKORA_QT4_WINDOWS:-$cache/qt-4.8-i686} ;;
  *) echo "$0: --qt takes 5 or 4, not '$line'" >&2; exit 2 ;;
esac
[ -z "$tool" ] || [ "$line" = 5 ] || { echo "$0: --with-tool needs --qt 5" >&2; exit 2; }
build_dir=${VELKORA_WINDOWS_BUILD:-$source_dir/$default_build}

"$here/install-packages.sh" module
if [ "$line" = 5 ]; then
  "$source_dir/toolkit/build-qt5-windows.sh" "$qt_dir"
else
  "$source_dir/toolkit/build-qt4.sh" windows "$qt_dir"
fi

# A folder configured with the host keeps it, so packaging after testing rebuilds nothing.
[ -n "$tests" ] || [ -f "$build_dir/CMakeCache.txt" ] || tests=OFF
# The line's preset (windows, windows-qt4), in the folder and with the Qt asked for.
preset=windows
[ "$line" = 5 ] || preset=windows-qt4
cmake -S "$source_dir" --preset "$preset" -B "$build_dir" \
  -DVELKORA_QT_WINDOWS="$qt_dir" \
  ${tests:+-DVELKORA_TESTS=$tests} \
  ${tool:+-DVELKORA_TOOL=$tool} >/dev/null
cmake --build "$build_dir"

# What ships beside the module: every DLL it imports that comes from Qt or the MinGW
# runtime rather than from Windows, listed in velkora-9-ships.txt for the packages. Qt 4 keeps its Chinese codecs, "GBK" among them, in a plug-in that must sit
# in a plug-in folder.
binaries=("$build_dir/velkora-9.dll")
shipped=()
if [ "$line" = 4 ]; then
  mkdir -p "$build_dir/codecs"
  cp -p "$qt_dir/plugins/codecs/qcncodecs4.dll" "$build_dir/codecs/"
  binaries+=("$build_dir/codecs/qcncodecs4.dll")
  shipped+=(codecs/qcncodecs4.dll)
fi
dlls=$("$here/ship-dlls.sh" "$qt_dir" "$build_dir" "${binaries[@]}")
shipped+=($dlls)
printf '%s\n' "${shipped[@]}" >"$build_dir/velkora-9-ships.txt"
[ "$tests" != ON ] || "$here/ship-dlls.sh" "$qt_dir" "$build_dir" "$build_dir/velkora-9-wine-host.exe" >/dev/null
# The tool draws through the platform plug-in (qwindows; qoffscreen hangs under Wine) and
# reads pictures through the image plug-ins, each found in its folder beside the tool.
if [ -f "$build_dir/velkora-print.exe" ]; then
  tool_binaries=("$build_dir/velkora-print.exe")
  for plugin in platforms/qwindows.dll imageformats/qgif.dll imageformats/qico.dll imageformats/qjpeg.dll; do
    mkdir -p "$build_dir/$(dirname "$plugin")"
    cp -p "$qt_dir/plugins/$plugin" "$build_dir/$plugin"
    tool_binaries+=("$build_dir/$plugin")
  done
  "$here/ship-dlls.sh" "$qt_dir" "$build_dir" "${tool_binaries[@]}" >/dev/null
  # The drawings' text font, which the tool loads from fonts/ beside itself.
  mkdir -p "$build_dir/fonts"
  cp -p /usr/share/fonts/truetype/wqy/wqy-microhei.ttc "$build_dir/fonts/"
  echo "velkora-print.exe: $build_dir/velkora-print.exe"
fi

echo "velkora-9.dll (Qt $line): $build_dir/velkora-9.dll"
echo "ships beside it: ${shipped[*]}"
