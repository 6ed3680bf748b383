#!/bin/bash
# Builds QtCore, QtGui and the text codec plug-ins of Qt 4.8.7 from source, for Linux
# x86_64 or for 32-bit Windows (MinGW-w64), into a cache outside the tree.
#   toolkit/build-qt4.sh linux|windows [PREFIX]
# Defaults: qt-4.8-x86_64 and qt-4.8-i686 in VELKORA_CACHE (/var/cache/velkora-9).
#
# The source: the archive VELKORA_QT4_SOURCE names (for example the official
# qt-everywhere-opensource-src-4.8.7.tar.gz, checked against VELKORA_QT4_SHA256 when that
# is set), else the cut-down archive the project is given beside its checkout, checked
# against the SHA-256 in its README. Exits with 3 when there is no source.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
target=${1:-}
case $target in
  linux) default_prefix=${VELKORA_CACHE:-/var/cache/velkora-9}/qt-4.8-x86_64 ;;
  windows) default_prefix=${VELKORA_CACHE:-/var/cache/velkora-9}/qt-4.8-i686 ;;
  *) echo "usage: $0 linux|windows [PREFIX]" >&2; exit 2 ;;
esac
prefix=${2:-$default_prefix}
jobs=$(nproc)

archive=$("$here/qt4-source.sh")
patches=("$here"/qt4-patches/*.patch)

source "$here/cache.sh"
toolkitBegin "qt-4.8-$target" "$prefix" "$(toolkitKey "$archive" "${patches[@]}" "$0" "$here/cache.sh")"

"$root/windows/install-packages.sh" "qt4-$target"

unpackPatched "$archive" "${patches[@]}"
cd "$toolkit_work/src"

# Only what the module and its hosts need: QtCore, QtGui, the codecs.
common=(
  -prefix "$prefix" -opensource -confirm-license -release -shared -fast -no-pch
  -nomake examples -nomake demos -nomake tests -nomake docs -nomake translations -nomake tools
  -no-qt3support -no-webkit -no-script -no-scripttools -no-declarative -no-xmlpatterns
  -no-multimedia -no-audio-backend -no-phonon -no-phonon-backend -no-svg -no-opengl -no-openvg
  -no-dbus -no-openssl -no-libtiff -no-libmng -no-sql-sqlite -no-javascript-jit
)
if [ "$target" = linux ]; then
  platform=(-no-cups -no-nis -no-glib -no-gtkstyle -no-sm
    -no-xinerama -no-xinput -no-xkb -no-xvideo -no-xsync -no-xrandr -no-xcursor -no-xfixes)
else
  platform=(-xplatform unsupported/win32-g++-w64-cross -qt-zlib -qt-libpng -no-libjpeg -no-iconv
    -no-glib -no-fontconfig)
fi
# configure builds qmake on one core unless MAKEFLAGS says otherwise.
run "configuring ($jobs jobs)" env MAKEFLAGS="-j$jobs" ./configure "${common[@]}" "${platform[@]}"
run "building QtCore and QtGui" make -j"$jobs" -C src sub-gui
run "building the codec plug-ins" make -j"$jobs" -C src/plugins/codecs

staging="$toolkit_work/staging"
run "installing into a staging folder" bash -c '
  set -e
  make install_qmake install_mkspecs INSTALL_ROOT="$1"
  for part in src/tools/moc src/tools/rcc src/tools/uic src/corelib src/gui src/plugins/codecs; do
    make -C "$part" install INSTALL_ROOT="$1"
  done
  [ ! -f src/winmain/Makefile ] || make -C src/winmain install INSTALL_ROOT="$1"
' install "$staging"

built="$staging$prefix"
if [ "$target" = linux ]; then
  parts=(bin/qmake bin/moc lib/libQtCore.so.4 lib/libQtGui.so.4 plugins/codecs/libqcncodecs.so)
else
  parts=(bin/qmake bin/moc bin/QtCore4.dll bin/QtGui4.dll lib/libQtCore4.a plugins/codecs/qcncodecs4.dll)
fi
for part in "${parts[@]}" include/QtCore/QTextCodec include/QtGui/QImage; do
  [ -e "$built/$part" ] || { echo "qt-4.8-$target: the install lacks $part" >&2; exit 1; }
done
toolkitCommit "$built" "Qt 4.8.7 ($(basename "$archive")) for $target"
