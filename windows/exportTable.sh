#!/bin/bash
# velkora-9.dll exports exactly the five entries, by plain names and with ordinals 1 to 5
# in that order, imports QtCore and QtGui of its Qt line, takes from the C++ runtime only
# what the runtimes Qt 4.8 hosts ship (GCC 4.x) also have, and leaves DllMain to the
# MinGW runtime.
#   windows/exportTable.sh velkora-9.dll BUILD_DIR [5|4]
set -euo pipefail
module=$1
build_dir=$2
line=${3:-5}
case $line in
  5) qt_libraries="Qt5Core.dll Qt5Gui.dll" ;;
  4) qt_libraries="QtCore4.dll QtGui4.dll" ;;
  *) echo "unknown Qt line: $line" >&2; exit 2 ;;
esac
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
for library in $qt_libraries; do
  if ! printf '%s\n' "$imports" | grep -qx "$library"; then
    echo "FAIL: $module does not import $library (imports: $(echo $imports))"
    status=1
  fi
done

# A symbol that came later (sized operator delete, from GCC 5 on, for one) would keep the
# module from loading in a host that ships an older runtime.
runtime_allowed="_Unwind_Resume __register_frame_info __deregister_frame_info
  __cxa_begin_catch __cxa_end_catch __cxa_rethrow __gxx_personality_v0
  _ZTVN10__cxxabiv117__class_type_infoE _ZTVN10__cxxabiv120__si_class_type_infoE"
runtime=$(printf '%s\n' "$dump" | awk '
  /DLL Name:/ { dll = $3; next }
  /^$/ { dll = "" }
  dll ~ /^(libstdc\+\+-6|libgcc_s_dw2-1)\.dll$/ && $1 ~ /^[0-9a-f]+$/ && $2 ~ /^[0-9]+$/ { print $3 }')
for symbol in $runtime; do
  case " $(echo $runtime_allowed) " in
    *" $symbol "*) ;;
    *) echo "FAIL: $module imports $symbol from the C++ runtime, which older runtimes lack"; status=1 ;;
  esac
done

objects=$(find "$build_dir/plugin" "$build_dir/encode" -name '*.obj' -o -name '*.a')
own=$(i686-w64-mingw32-nm -A --defined-only $objects | grep -E ' _?DllMain(@12)?$' || true)
if [ -n "$own" ]; then
  echo "FAIL: the module defines its own DllMain: $own"
  status=1
fi

[ $status -ne 0 ] || echo "export table: 5 entries by name with ordinals 1-5, imports $qt_libraries," \
  "$(echo $runtime | wc -w) runtime symbols of the allowed ones, no own DllMain"
exit $status
