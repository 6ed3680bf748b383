#!/bin/sh
# The module exports the three entries and the two forms of the constructor, nothing
# else, and binds to QtCore and QtGui of its Qt line at load time.
#   tests/plugin/export-table.sh MODULE [4|5|6]
set -eu
module=$1
line=${2:-5}
status=0

nm -D --defined-only "$module" | awk '{print $NF}' | sort > exports.actual
printf '%s\n' GetSendBuffer Init _ZN8Velkora9C1Ev _ZN8Velkora9C2Ev printTextData | sort > exports.expected
if ! diff -u exports.expected exports.actual; then
  echo "FAIL: the export table of $module differs from the five entries (- expected, + actual)"
  status=1
fi

case $line in
  4) libraries="libQtCore.so.4 libQtGui.so.4" ;;
  5) libraries="libQt5Core.so.5 libQt5Gui.so.5" ;;
  6) libraries="libQt6Core.so.6 libQt6Gui.so.6 libQt6Core5Compat.so.6" ;;
  *) echo "unknown Qt line: $line" >&2; exit 2 ;;
esac
needed=$(readelf -d "$module" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
for library in $libraries; do
  if ! printf '%s\n' "$needed" | grep -qx "$library"; then
    echo "FAIL: $module does not bind $library at load time (NEEDED: $(echo $needed))"
    status=1
  fi
done
exit $status
