#!/bin/bash
# Makes the .deb of a build with cpack and checks its name, dependencies and file list,
# and that what it holds runs.
#   tests/package/deb-contents.sh BUILD_DIR CPACK
set -euo pipefail
build=$1 cpack=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/velkora-9-deb.XXXXXX")
trap 'rm -rf "$work"' EXIT
status=0

"$cpack" --config "$build/CPackConfig.cmake" -B "$work" >/dev/null
debs=("$work"/velkora-9_*.deb)
deb=${debs[0]}
[ -f "$deb" ] || { echo "FAIL: cpack made no velkora-9_*.deb"; ls "$work"; exit 1; }

actual=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $NF }' | sort)
expected=$(printf '%s\n' \
  ./usr/bin/velkora-print \
  ./usr/bin/velkora-printer-app \
  ./usr/include/velkora9.h \
  ./usr/lib/cmake/velkora9/velkora9Config.cmake \
  ./usr/lib/cmake/velkora9/velkora9ConfigVersion.cmake \
  ./usr/lib/cmake/velkora9/velkora9Targets.cmake \
  ./usr/lib/cups/filter/rastertovelkora9 \
  ./usr/lib/cups/filter/texttovelkora9 \
  ./usr/lib/systemd/system/velkora-printer-app.service \
  ./usr/lib/velkora-9/velkora-9.so \
  ./usr/share/doc/velkora-9/CHANGELOG.md \
  ./usr/share/doc/velkora-9/LICENSE \
  ./usr/share/doc/velkora-9/printer-app.md \
  ./usr/share/ppd/velkora-9/velkora-9.ppd | sort)
if [ "$actual" != "$expected" ]; then
  echo "FAIL: the files of $(basename "$deb") differ (- expected, + actual):"
  diff <(printf '%s\n' "$expected") <(printf '%s\n' "$actual") || true
  status=1
fi

package=$(dpkg-deb -f "$deb" Package)
depends=$(dpkg-deb -f "$deb" Depends)
[ "$package" = velkora-9 ] || { echo "FAIL: the package is named '$package'"; status=1; }
for library in libqt5core5a libqt5gui5 libqt5network5 libqt5serialport5 libcups2 libcupsimage2 libavahi-client3 \
  libgnutls30 libjpeg62-turbo libusb-1.0-0 libpam0g libpng16-16 fonts-wqy-microhei; do
  case ", $depends," in
    *", $library "* | *", $library,"*) ;;
    *) echo "FAIL: the package does not depend on $library (Depends: $depends)"; status=1 ;;
  esac
done

# Unpacked anywhere, the stripped velkora-print still finds the stripped module.
dpkg-deb -x "$deb" "$work/root"
entries=$("$work/root/usr/bin/velkora-print" --list-entries | tr '\n' ' ') || true
if [ "$entries" != "GetSendBuffer Init printTextData _ZN8Velkora9C1Ev _ZN8Velkora9C2Ev " ]; then
  echo "FAIL: velkora-print from the package lists the entries '$entries'"
  status=1
fi

# The printer application carries its own PAPPL and its unit names it where the package puts it.
if [ -e "$work/root/usr/bin/velkora-printer-app" ]; then
  if readelf -d "$work/root/usr/bin/velkora-printer-app" | grep -q 'NEEDED.*libpappl'; then
    echo "FAIL: velkora-printer-app from the package links a shared PAPPL"
    status=1
  fi
  unit=$work/root/usr/lib/systemd/system/velkora-printer-app.service
  if ! grep -qx 'ExecStart=/usr/bin/velkora-printer-app server .*' "$unit"; then
    echo "FAIL: the package's unit runs $(grep ExecStart= "$unit")"
    status=1
  fi
fi

[ $status -ne 0 ] || echo "$(basename "$deb"): $(printf '%s\n' "$actual" | wc -l) files, depends on $depends"
exit $status
