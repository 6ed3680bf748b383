#!/bin/sh
# The module exports the three entries and the two forms of the constructor, nothing
# else, and binds to QtCore and QtGui at load time.
set -eu
module=$1
status=0

nm -D --defined-only "$module" | awk '{print $NF}' | sort > exports.actual
printf '%s\n' GetSendBuffer Init _ZN8Velkora9C1Ev _ZN8Velkora9C2Ev printTextData | sort > exports.expected
if ! diff -u exports.expected exports.actual; then
  echo "FAIL: the export table of $module differs from the five entries (- expected, + actual)"
  status=1
fi

needed=$(readelf -d "$module" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
for library in libQt5Core.so.5 libQt5Gui.so.5; do
  if ! printf '%s\n' "$needed" | grep -qx "$library"; then
    echo "FAIL: $module does not bind $library at load time (NEEDED: $(echo $needed))"
    status=1
  fi
done
exit $status
