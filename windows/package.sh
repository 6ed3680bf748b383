#!/bin/bash
# Makes the Windows release packages into OUT (default dist/ in the checkout):
#   windows/package.sh module 5|4 [OUT]   velkora-9-VERSION-win32-qt5.zip or -qt4.zip:
#                                         the module, what it runs on, the header, a
#                                         sample host and the byte formats
#   windows/package.sh print EXE [OUT]    velkora-print-VERSION-win32.zip and
#                                         velkora-print-VERSION-win32-setup.exe around
#                                         EXE, a velkora-print.exe built for Qt 5.15
# Each zip holds one folder of its own name, with README.txt, LICENSE and SHA256SUMS.
# The module is built (windows/build-dll.sh) as part of it; the files in a zip keep the
# time of the last commit and come in a fixed order.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
cache=${VELKORA_CACHE:-/var/cache/velkora-9}
usage() {
  echo "usage: $0 module 5|4 [OUT] | print EXE [OUT]" >&2
  exit 2
}
[ $# -ge 2 ] || usage
kind=$1
argument=$2
out=${3:-$root/dist}
version=$(sed -n 's/^project(velkora-9 VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
[ -n "$version" ] || { echo "$0: no version in $root/CMakeLists.txt" >&2; exit 1; }
epoch=$(git -C "$root" log -1 --format=%ct 2>/dev/null || date +%s)

"$here/install-packages.sh" package
mkdir -p "$out"
out=$(cd "$out" && pwd)
work=$(mktemp -d /tmp/velkora-9-package.XXXXXX)
trap 'rm -rf "$work"' EXIT

# Windows programs read these with CR LF line ends.
text() {
  sed -e "s/@VERSION@/$version/g" -e 's/\r$//' -e 's/$/\r/' "$1" >"$2"
}

# The runtime DLLs come with their debug sections (libstdc++-6.dll is 21 MB with them).
stripDebug() {
  i686-w64-mingw32-strip --strip-debug "$@"
}

# The licences of what the package bundles beside the project's own files, taken from
# Debian's records of the packages they were built from: Qt 5 (LGPL-3, which builds on
# GPL-3) and the MinGW runtime (GPL-3 with the GCC Runtime Library Exception) always;
# zlib, Qt 4 and the font where they ship.
notices() {
  local dest=$1/licenses
  shift
  mkdir -p "$dest"
  text /usr/share/common-licenses/LGPL-3 "$dest/LGPL-3.txt"
  text /usr/share/common-licenses/GPL-3 "$dest/GPL-3.txt"
  text /usr/share/doc/gcc-mingw-w64-i686-win32-runtime/copyright "$dest/mingw-runtime.txt"
  local part
  for part in "$@"; do
    case $part in
      qt5) text /usr/share/doc/libqt5core5a/copyright "$dest/qt5.txt" ;;
      qt4) text /usr/share/common-licenses/LGPL-2.1 "$dest/LGPL-2.1.txt" ;;
      zlib) text /usr/share/doc/libz-mingw-w64/copyright "$dest/zlib.txt" ;;
      font) text /usr/share/doc/fonts-wqy-microhei/copyright "$dest/wqy-microhei.txt" ;;
    esac
  done
}

# SHA256SUMS as sha256sum -c reads it, then the zip with its entries in a fixed order.
seal() {
  local folder=$1 zip=$2
  (cd "$work/$folder" && find . -type f ! -name SHA256SUMS | sed 's|^\./||' | LC_ALL=C sort |
    xargs -d '\n' sha256sum >SHA256SUMS)
  find "$work/$folder" -exec touch -h -d "@$epoch" {} +
  rm -f "$zip"
  (cd "$work" && find "$folder" -type f | LC_ALL=C sort | TZ=UTC zip -X -D -q -9 "$zip" -@)
  echo "$zip: $(stat -c %s "$zip") bytes"
}

module() {
  local line=$1 build_dir qt_dir
  case $line in
    5) build_dir=${VELKORA_WINDOWS_BUILD:-$root/build-windows} ;;
    4) build_dir=${VELKORA_WINDOWS_BUILD:-$root/build-windows-qt4} ;;
    *) usage ;;
  esac
  VELKORA_WINDOWS_BUILD=$build_dir "$here/build-dll.sh" --qt "$line" >/dev/null
  local folder="velkora-9-$version-win32-qt$line"
  mkdir -p "$work/$folder"
  cp -p "$build_dir/velkora-9.dll" "$work/$folder/"
  local part
  while read -r part; do
    mkdir -p "$work/$folder/$(dirname "$part")"
    cp -p "$build_dir/$part" "$work/$folder/$part"
    stripDebug "$work/$folder/$part"
  done <"$build_dir/velkora-9-ships.txt"
  cp -p "$root/plugin/include/velkora9.h" "$work/$folder/"
  # For integrators: a host to start from, with its build line for this zip's Qt, and
  # the byte formats.
  mkdir -p "$work/$folder/sample"
  text "$here/package/sample/sample-host.cpp" "$work/$folder/sample/sample-host.cpp"
  text "$here/package/sample/build-qt$line.cmd" "$work/$folder/sample/build.cmd"
  text "$root/docs/plugin.md" "$work/$folder/plugin.txt"
  text "$here/package/module-qt$line-README.txt" "$work/$folder/README.txt"
  text "$root/LICENSE" "$work/$folder/LICENSE"
  if [ "$line" = 5 ]; then
    notices "$work/$folder" qt5 zlib
  else
    notices "$work/$folder" qt4
  fi
  seal "$folder" "$out/$folder.zip"
}

print() {
  local exe=$1 qt_dir=${VELKORA_QT_WINDOWS:-$cache/qt-5.15-i686}
  local build_dir=${VELKORA_WINDOWS_BUILD:-$root/build-windows}
  [ -f "$exe" ] || { echo "$0: $exe is not a file" >&2; exit 1; }
  VELKORA_WINDOWS_BUILD=$build_dir "$here/build-dll.sh" --qt 5 >/dev/null
  local folder="velkora-print-$version-win32" stage
  stage="$work/$folder"
  mkdir -p "$stage/platforms" "$stage/imageformats" "$stage/fonts"
  cp -p "$exe" "$stage/velkora-print.exe"
  # The drawings' text font, loaded from beside the tool: none of the machine's is used.
  cp -p /usr/share/fonts/truetype/wqy/wqy-microhei.ttc "$stage/fonts/"
  cp -p "$build_dir/velkora-9.dll" "$stage/"
  cp -p "$qt_dir/plugins/platforms/qwindows.dll" "$qt_dir/plugins/platforms/qoffscreen.dll" "$stage/platforms/"
  cp -p "$qt_dir/plugins/imageformats/"{qgif,qico,qjpeg}.dll "$stage/imageformats/"
  local dll
  for dll in $("$here/ship-dlls.sh" "$qt_dir" "$stage" "$stage/velkora-print.exe" "$stage/velkora-9.dll" \
    "$stage"/platforms/*.dll "$stage"/imageformats/*.dll); do
    stripDebug "$stage/$dll"
  done
  text "$here/package/print-README.txt" "$stage/README.txt"
  text "$root/LICENSE" "$stage/LICENSE"
  notices "$stage" qt5 zlib font
  seal "$folder" "$out/$folder.zip"

  # The installer: the zip's files, the console the Start-menu entry opens, and lists
  # of both for the installer and the uninstaller.
  local lists="$work/lists" file dir
  mkdir -p "$lists"
  text "$here/package/velkora-print-console.cmd" "$stage/velkora-print-console.cmd"
  (
    cd "$stage"
    find . -type d | sed 's|^\./\{0,1\}||' | LC_ALL=C sort | while read -r dir; do
      printf 'SetOutPath "$INSTDIR%s"\n' "${dir:+\\${dir//\//\\}}"
      find "./$dir" -maxdepth 1 -type f | sed 's|^\./||' | LC_ALL=C sort | while read -r file; do
        printf 'File "%s/%s"\n' "$stage" "${file#/}"
      done
    done >"$lists/install.nsh"
    find . -type f | sed 's|^\./||' | LC_ALL=C sort | while read -r file; do
      printf 'Delete "$INSTDIR\\%s"\n' "${file//\//\\}"
    done >"$lists/uninstall.nsh"
    find . -mindepth 1 -type d | sed 's|^\./||' | LC_ALL=C sort -r | while read -r dir; do
      printf 'RMDir "$INSTDIR\\%s"\n' "${dir//\//\\}"
    done >>"$lists/uninstall.nsh"
  )
  local setup="$out/$folder-setup.exe"
  makensis -V2 -DVERSION="$version" -DSTAGE="$stage" -DLISTS="$lists" -DOUTFILE="$setup" \
    -DSIZE_KB="$(du -sk "$stage" | cut -f 1)" \
    "$here/package/velkora-print.nsi" >"$work/makensis.log" ||
    { cat "$work/makensis.log" >&2; exit 1; }
  echo "$setup: $(stat -c %s "$setup") bytes"
}

case $kind in
  module) module "$argument" ;;
  print) print "$argument" ;;
  *) usage ;;
esac
