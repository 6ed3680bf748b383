#!/bin/bash
# Builds Qt 5.15 for 32-bit Windows from Debian's source packages and installs it into a
# cache outside the tree, which later runs reuse as it is: QtCore, QtGui and QtNetwork,
# QtSerialPort, the qwindows and qoffscreen platform plug-ins, the qgif, qico and qjpeg
# image-format plug-ins, and a static libpng (built from Debian's libpng1.6) that QtGui
# uses and a Windows velkora-print links. zlib is Debian's MinGW build (zlib1.dll).
#   toolkit/build-qt5-windows.sh [PREFIX]      (default qt-5.15-i686 in VELKORA_CACHE,
#                                               /var/cache/velkora-9)
#
# QtSerialPort comes from the archive in toolkit/sources/ (its README says why and whence,
# and gives the SHA-256 it is checked against), or from the one VELKORA_QTSERIALPORT_SOURCE
# names.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
prefix=${1:-${VELKORA_QT_WINDOWS:-${VELKORA_CACHE:-/var/cache/velkora-9}/qt-5.15-i686}}
jobs=$(nproc)

"$root/windows/install-packages.sh" toolkit
# The sources are whatever versions Debian offers now: a new one rebuilds.
sourceVersion() {
  apt-cache showsrc "$1" 2>/dev/null | sed -n 's/^Version: //p' | sort -V | tail -n 1
}
qtbase_version=$(sourceVersion qtbase-opensource-src)
libpng_version=$(sourceVersion libpng1.6)
for known in "qtbase-opensource-src:$qtbase_version" "libpng1.6:$libpng_version"; do
  [ -n "${known#*:}" ] || { echo "qt-5.15-windows: apt knows no source package ${known%%:*}" >&2; exit 1; }
done
serialport_archive=${VELKORA_QTSERIALPORT_SOURCE:-$here/sources/qtserialport-5.15.8.tar.xz}
[ -f "$serialport_archive" ] || { echo "qt-5.15-windows: $serialport_archive is not a file" >&2; exit 1; }
serialport_sum=$(sha256sum "$serialport_archive" | cut -d' ' -f1)
if [ -z "${VELKORA_QTSERIALPORT_SOURCE:-}" ]; then
  expected=$(sed -n 's/^SHA-256: *\([0-9a-f]\{64\}\).*/\1/p' "$here/sources/README.md" | head -n 1)
  [ "$serialport_sum" = "$expected" ] ||
    { echo "qt-5.15-windows: $serialport_archive has SHA-256 $serialport_sum, not $expected" >&2; exit 1; }
fi

source "$here/cache.sh"
toolkitBegin qt-5.15-windows "$prefix" "$(printf 'qtbase %s\nlibpng %s\nqtserialport %s\nzlib %s\n' \
  "$qtbase_version" "$libpng_version" "$serialport_sum" \
  "$(dpkg-query -W -f='${Version}' libz-mingw-w64-dev)" | cat - "$0" "$here/cache.sh" | toolkitKey -)"

staging="$toolkit_work/staging"
built="$staging$prefix"
mkdir -p "$built"

step "fetching Debian's libpng source (libpng1.6 $libpng_version)"
(cd "$toolkit_work" && apt-get source -qq "libpng1.6=$libpng_version" >>"$toolkit_log" 2>&1)
libpng_dir=$(find "$toolkit_work" -maxdepth 1 -mindepth 1 -type d -name 'libpng1.6-*' | head -n 1)
[ -n "$libpng_dir" ] || { echo "qt-5.15-windows: apt-get source gave no libpng source tree" >&2; exit 1; }
# Static, so no libpng DLL travels with the toolkit; the tools would only load it.
(
  cd "$libpng_dir"
  run "configuring libpng for i686-w64-mingw32" ./configure --host=i686-w64-mingw32 --prefix="$prefix" \
    --enable-static --disable-shared --disable-tests --disable-tools
  run "building libpng" make -j"$jobs"
  run "installing libpng into a staging folder" make install DESTDIR="$staging"
)
rm -rf "$built/share" "$built/bin/libpng"*-config "$built/lib/"*.la

step "fetching Debian's Qt 5.15 source (qtbase-opensource-src $qtbase_version)"
(cd "$toolkit_work" && apt-get source -qq "qtbase-opensource-src=$qtbase_version" >>"$toolkit_log" 2>&1)
source_dir=$(find "$toolkit_work" -maxdepth 1 -mindepth 1 -type d -name 'qtbase-opensource-src-*' | head -n 1)
[ -n "$source_dir" ] || { echo "qt-5.15-windows: apt-get source gave no source tree" >&2; exit 1; }
mv "$source_dir" "$toolkit_work/src"
cd "$toolkit_work/src"

# Debian's source leaves out the wintab headers, hence no tablet events. ICU, OpenGL,
# D-Bus and the modules no tool links stay out to keep the build short; Qt's own FreeType
# stays in, for qoffscreen draws text with it. configure runs its qmake step on one core unless MAKEFLAGS says
# otherwise.
run "configuring for i686-w64-mingw32 ($jobs jobs)" \
  env MAKEFLAGS="-j$jobs" ./configure \
    -prefix "$prefix" \
    -xplatform win32-g++ -device-option CROSS_COMPILE=i686-w64-mingw32- \
    -opensource -confirm-license \
    -release -shared \
    -no-icu -no-opengl -no-dbus -no-widgets -qt-freetype -no-feature-vulkan \
    -no-feature-tabletevent -no-feature-sql -no-openssl \
    -system-zlib -system-libpng -qt-libjpeg \
    -I "$built/include" -L "$built/lib" \
    -nomake tests -nomake examples

run "generating the makefiles" make -j"$jobs" sub-src-qmake_all
run "building QtCore, QtGui and QtNetwork" make -j"$jobs" -C src \
  sub-gui-make_first sub-network-make_first sub-platformsupport-make_first sub-3rdparty-libjpeg-make_first
plugins=(platforms/windows platforms/offscreen imageformats/gif imageformats/ico imageformats/jpeg)
for plugin in "${plugins[@]}"; do
  run "building the plug-in $plugin" make -j"$jobs" -C "src/plugins/$plugin"
done

run "installing into a staging folder" bash -c '
  set -e
  staging=$1 prefix=$2
  shift 2
  for part in src/corelib src/gui src/network src/winmain src/tools/moc src/tools/rcc "$@"; do
    make -C "$part" install INSTALL_ROOT="$staging"
  done
  make install_mkspecs INSTALL_ROOT="$staging"
  install -D bin/qmake "$staging$prefix/bin/qmake"
' install "$staging" "$prefix" "${plugins[@]/#/src/plugins/}"

# The add-on module builds against the Qt just built, in its build tree.
step "unpacking $(basename "$serialport_archive")"
serialport_dir="$toolkit_work/qtserialport"
mkdir "$serialport_dir"
tar -xf "$serialport_archive" -C "$serialport_dir" --strip-components=1
# A source taken from the repository rather than a release has no generated headers.
if [ ! -d "$serialport_dir/include" ]; then
  run "generating the QtSerialPort headers" perl bin/syncqt.pl -outdir "$serialport_dir" \
    -version "$(sed -n 's/^MODULE_VERSION *= *//p' "$serialport_dir/.qmake.conf")" "$serialport_dir"
fi
qmake=$PWD/bin/qmake
# Its examples and tests stay out as qtbase's do.
(
  cd "$serialport_dir"
  run "generating the QtSerialPort makefiles" "$qmake"
  run "building QtSerialPort" make -j"$jobs"
  run "installing QtSerialPort into a staging folder" make install INSTALL_ROOT="$staging"
)

parts=(bin/Qt5Core.dll bin/Qt5Gui.dll bin/Qt5Network.dll bin/moc bin/rcc
  plugins/platforms/qwindows.dll plugins/platforms/qoffscreen.dll
  plugins/imageformats/qgif.dll plugins/imageformats/qico.dll plugins/imageformats/qjpeg.dll
  include/png.h lib/libpng16.a
  lib/cmake/Qt5Core/Qt5CoreConfig.cmake lib/cmake/Qt5Gui/Qt5GuiConfig.cmake
  lib/cmake/Qt5Network/Qt5NetworkConfig.cmake
  bin/Qt5SerialPort.dll include/QtSerialPort/QSerialPort lib/cmake/Qt5SerialPort/Qt5SerialPortConfig.cmake)
for part in "${parts[@]}"; do
  [ -e "$built/$part" ] || { echo "qt-5.15-windows: the install lacks $part" >&2; exit 1; }
done
toolkitCommit "$built" "qtbase $qtbase_version, libpng $libpng_version, $(basename "$serialport_archive") for i686-w64-mingw32"
