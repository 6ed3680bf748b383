#!/bin/bash
# Proves the Wine machinery a Windows velkora-print is tested with (wine-machinery.sh),
# with probes built for it: 256 byte values written to COM1 arrive at the other end of
# its pseudo-terminal, and Wine lists a CUPS queue as a Windows printer and passes a RAW
# job to it unchanged. Then a program configured as host/ is, against the Windows
# toolkit (tests/package/windows-toolkit), uses the qwindows and image-format plug-ins,
# libpng, QtNetwork, and QtSerialPort on the same COM1. The exit status is the verdict.
#   tests/windows/wine-ports.sh
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/../.." && pwd)
windows=$source_dir/windows
build_dir=${VELKORA_WINDOWS_BUILD:-$source_dir/build-windows}
export VELKORA_WINDOWS_BUILD=$build_dir

"$windows/install-packages.sh" ports
cache=${VELKORA_CACHE:-/var/cache/velkora-9}
qt_dir=${VELKORA_QT_WINDOWS:-$cache/qt-5.15-i686}
"$windows/build-dll.sh" --qt 5 --with-host >/dev/null
source "$here/wine-machinery.sh"
wineFreshPrefix
probes="$WINE_TEST_DIR/probes"
mkdir -p "$probes"
cp "$build_dir/velkora-9-wine-com-probe.exe" "$build_dir/velkora-9-wine-printer-probe.exe" "$probes/"
python3 -c 'import sys; sys.stdout.buffer.write(bytes(range(256)))' >"$WINE_TEST_DIR/expected.bin"

status=0
check() {
  local what=$1 got=$2
  if cmp -s "$got" "$WINE_TEST_DIR/expected.bin"; then
    echo "ok: $what"
  else
    echo "FAIL: $what; got $(wc -c <"$got") bytes:"
    od -An -tx1 "$got" | head -n 4
    status=1
  fi
}

wineComOnPty
timeout 60 head -c 256 "$COM1_PEER" >"$WINE_TEST_DIR/com1.bin" &
reader=$!
wine_test_pids+=($reader)
timeout 120 wine "$probes/velkora-9-wine-com-probe.exe" || status=1
wait "$reader" || true
check "COM1 carried the 256 byte values to its pty" "$WINE_TEST_DIR/com1.bin"

toolkit_probe="$WINE_TEST_DIR/toolkit-probe"
cmake -S "$source_dir/tests/package/windows-toolkit" -B "$WINE_TEST_DIR/toolkit-probe-build" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$windows/i686-w64-mingw32.cmake" -DVELKORA_QT_WINDOWS="$qt_dir" \
  -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$WINE_TEST_DIR/toolkit-probe-build" >/dev/null
mkdir -p "$toolkit_probe/platforms" "$toolkit_probe/imageformats"
cp "$WINE_TEST_DIR/toolkit-probe-build/velkora-9-toolkit-probe.exe" "$toolkit_probe/"
cp "$qt_dir/plugins/platforms/qwindows.dll" "$toolkit_probe/platforms/"
cp "$qt_dir/plugins/imageformats/"{qgif,qico,qjpeg}.dll "$toolkit_probe/imageformats/"
"$windows/ship-dlls.sh" "$qt_dir" "$toolkit_probe" "$toolkit_probe"/*.exe "$toolkit_probe"/*/*.dll >/dev/null
timeout 60 head -c 256 "$COM1_PEER" >"$WINE_TEST_DIR/com1-qt.bin" &
reader=$!
wine_test_pids+=($reader)
timeout 120 wine "$toolkit_probe/velkora-9-toolkit-probe.exe" --com1 || status=1
wait "$reader" || true
check "QtSerialPort carried the 256 byte values to COM1's pty" "$WINE_TEST_DIR/com1-qt.bin"

wineCupsQueue velkora-probe
timeout 120 wine "$probes/velkora-9-wine-printer-probe.exe" velkora-probe || status=1
if waitForFile "$QUEUE_JOB" 120; then
  check "the CUPS queue, listed by Wine, passed the RAW job to its device" "$QUEUE_JOB"
else
  status=1
fi
exit $status
