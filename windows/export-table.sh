#!/bin/bash
# velkora-9.dll exports exactly the five entries, by plain names and with ordinals 1 to 5
# in that order, imports QtCore and QtGui, and leaves DllMain to the MinGW runtime.
#   windows/export-table.sh velkora-9.dll BUILD_DIR
set -euo pipefail
module=$1
build_dir=$2
status=0
dump=$(i686-w64-mingw32-objdump -p "$module")

base=$(printf '%s\n' "$dump" | sed -n 's/^Ordinal Base[[:space:]]*//p')
actual=$(printf '%s\n' "$dump" | awk -v base="${base:-0}" '
  /^\[Ordinal\/Name Pointer\] Table/ { names = 1; next }
  names && /^$/ { names = 0 }
  names { gsub(/[][]/, " "); printf "%d %s\n", $1 + base, $2 }')
expected=$(printf '%s\n' "1 GetSendBuffer" "2 Init" "3 _ZN8Velkora9C1Ev" "4 _ZN8Velkora9C2Ev" "5 printTextData")
if [ "$actual" != "$expected" ]; then
  echo "FAIL: the exports of $module (ordinal name) differ (- expected, + actual):"
  diff <(printf '%s\n' "$expected") <(printf '%s\n' "$actual") || true
  status=1
fi

addresses=$(printf '%s\n' "$dump" | awk '
  /^Export Address Table -- Ordinal Base/ { table = 1; next }
  table && /^$/ { table = 0 }
  table { count++ }
  END { print count + 0 }')
if [ "$addresses" != 5 ]; then
  echo "FAIL: $module has $addresses export addresses, not 5: some exports have no name"
  status=1
fi

imports=$(printf '%s\n' "$dump" | sed -n 's/^[[:space:]]*DLL Name: //p')
for library in Qt5Core.dll Qt5Gui.dll; do
  if ! printf '%s\n' "$imports" | grep -qx "$library"; then
    echo "FAIL: $module does not import $library (imports: $(echo $imports))"
    status=1
  fi
done

objects=$(find "$build_dir/plugin" "$build_dir/encode" -name '*.obj' -o -name '*.a')
own=$(i686-w64-mingw32-nm -A --defined-only $objects | grep -E ' _?DllMain(@12)?$' || true)
if [ -n "$own" ]; then
  echo "FAIL: the module defines its own DllMain: $own"
  status=1
fi

[ $status -ne 0 ] || echo "export table: 5 entries by name with ordinals 1-5, imports Qt5Core.dll and Qt5Gui.dll, no own DllMain"
exit $status
