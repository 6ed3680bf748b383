#!/bin/bash
# Builds QtCore and QtGui 5.15 for 32-bit Windows from Debian's source package and
# installs them into a cache outside the tree, which later runs reuse as it is.
# The cache appears whole or not at all: Qt is installed into a staging folder and
# moved into place only once every part of it is there.
#   windows/build-toolkit.sh [PREFIX]      (default /var/cache/velkora-9/qt-5.15-i686)
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
prefix=${1:-${VELKORA_QT_WINDOWS:-/var/cache/velkora-9/qt-5.15-i686}}
stamp="$prefix/velkora-toolkit.complete"
jobs=$(nproc)

if [ -f "$stamp" ]; then
  echo "Qt for Windows: reusing $prefix ($(cat "$stamp"))"
  exit 0
fi

"$here/install-packages.sh" toolkit

started=$SECONDS
step() { printf '[qt-windows %4ds] %s\n' $((SECONDS - started)) "$*"; }

parent=$(dirname "$prefix")
mkdir -p "$parent"
work=$(mktemp -d "$parent/qt-build.XXXXXX")
log="$work/build.log"
ticker=""
finish() {
  status=$?
  [ -z "$ticker" ] || kill "$ticker" 2>/dev/null || true
  if [ $status -ne 0 ]; then
    echo "Qt for Windows: the build failed; the last lines of its log:" >&2
    tail -n 40 "$log" >&2 || true
  fi
  rm -rf "$work"
  exit $status
}
trap finish EXIT

# Runs one step with its output in the log and a line every minute to show it is alive.
run() {
  local what=$1
  shift
  step "$what"
  (
    while sleep 60; do
      step "  ... $what: $(find "$work/src" -name '*.o' 2>/dev/null | wc -l) objects compiled"
    done
  ) &
  ticker=$!
  "$@" >>"$log" 2>&1
  kill "$ticker" 2>/dev/null || true
  wait "$ticker" 2>/dev/null || true
  ticker=""
}

step "fetching Debian's Qt 5.15 source (qtbase-opensource-src)"
(cd "$work" && apt-get source -qq qtbase-opensource-src >>"$log" 2>&1)
source_dir=$(find "$work" -maxdepth 1 -mindepth 1 -type d -name 'qtbase-opensource-src-*' | head -n 1)
[ -n "$source_dir" ] || { echo "Qt for Windows: apt-get source gave no source tree" >&2; exit 1; }
version=$(basename "$source_dir" | sed 's/^qtbase-opensource-src-//')
mv "$source_dir" "$work/src"
cd "$work/src"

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

staging="$work/staging"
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
  [ -e "$built/$part" ] || { echo "Qt for Windows: the install lacks $part" >&2; exit 1; }
done
echo "qtbase $version, built $(date -u +%Y-%m-%dT%H:%MZ) in $((SECONDS - started)) s on $jobs jobs" >"$built/velkora-toolkit.complete"

rm -rf "$prefix"
mv "$built" "$prefix"
step "done: $prefix"
