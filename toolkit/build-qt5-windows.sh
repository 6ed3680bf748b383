#!/bin/bash
# Builds QtCore and QtGui 5.15 for 32-bit Windows from Debian's source package and
# installs them into a cache outside the tree, which later runs reuse as it is.
#   toolkit/build-qt5-windows.sh [PREFIX]      (default qt-5.15-i686 in VELKORA_CACHE,
#                                               /var/cache/velkora-9)
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
prefix=${1:-${VELKORA_QT_WINDOWS:-${VELKORA_CACHE:-/var/cache/velkora-9}/qt-5.15-i686}}
jobs=$(nproc)

"$root/windows/install-packages.sh" toolkit
# The source is whatever version Debian offers now: a new one rebuilds.
version=$(apt-cache showsrc qtbase-opensource-src 2>/dev/null | sed -n 's/^Version: //p' | sort -V | tail -n 1)
[ -n "$version" ] || { echo "qt-5.15-windows: apt knows no source package qtbase-opensource-src" >&2; exit 1; }

source "$here/cache.sh"
toolkitBegin qt-5.15-windows "$prefix" "$(printf 'qtbase %s\n' "$version" | cat - "$0" "$here/cache.sh" | toolkitKey -)"

step "fetching Debian's Qt 5.15 source (qtbase-opensource-src $version)"
(cd "$toolkit_work" && apt-get source -qq "qtbase-opensource-src=$version" >>"$toolkit_log" 2>&1)
source_dir=$(find "$toolkit_work" -maxdepth 1 -mindepth 1 -type d -name 'qtbase-opensource-src-*' | head -n 1)
[ -n "$source_dir" ] || { echo "qt-5.15-windows: apt-get source gave no source tree" >&2; exit 1; }
mv "$source_dir" "$toolkit_work/src"
cd "$toolkit_work/src"

# Debian's source leaves out the wintab headers, hence no tablet events. ICU, OpenGL,
# D-Bus and the modules the plug-in does not link stay out to keep the build short.
# configure runs its qmake step on one core unless MAKEFLAGS says otherwise.
run "configuring for i686-w64-mingw32 ($jobs jobs)" \
  env MAKEFLAGS="-j$jobs" ./configure \
    -prefix "$prefix" \
    -xplatform win32-g++ -device-option CROSS_COMPILE=i686-w64-mingw32- \
    -opensource -confirm-license \
    -release -shared \
    -no-icu -no-opengl -no-dbus -no-widgets \
    -no-feature-tabletevent -no-feature-sql -no-openssl \
    -nomake tests -nomake examples

run "generating the makefiles" make -j"$jobs" sub-src-qmake_all
run "building QtCore and QtGui" make -j"$jobs" -C src sub-gui-make_first

staging="$toolkit_work/staging"
run "installing into a staging folder" bash -c '
  set -e
  for part in src/corelib src/gui src/3rdparty/libpng src/winmain src/tools/moc src/tools/rcc; do
    [ ! -f "$part/Makefile" ] || make -C "$part" install INSTALL_ROOT="$1"
  done
  make install_mkspecs INSTALL_ROOT="$1"
  install -D bin/qmake "$1$2/bin/qmake"
' install "$staging" "$prefix"

built="$staging$prefix"
for part in bin/Qt5Core.dll bin/Qt5Gui.dll bin/moc bin/rcc lib/cmake/Qt5Core/Qt5CoreConfig.cmake \
            lib/cmake/Qt5Gui/Qt5GuiConfig.cmake; do
  [ -e "$built/$part" ] || { echo "qt-5.15-windows: the install lacks $part" >&2; exit 1; }
done
toolkitCommit "$built" "qtbase $version for i686-w64-mingw32"
