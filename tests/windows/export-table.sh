#!/bin/bash
# velkora-9.dll exports exactly the five entries, by plain names and with ordinals 1 to 5
# in that order, imports QtCore and QtGui of its Qt line, takes from the C++ runtime only
# what the runtimes Qt 4.8 hosts ship (GCC 4.x) also have, and leaves DllMain to the
# MinGW runtime.
#   tests/windows/export-table.sh velkora-9.dll BUILD_DIR [5|4]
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

# The version resource: a VERSIONINFO (resource type 16) whose fixed file and product
# versions and strings are project()'s version, with the module's description.
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build_dir/CMakeCache.txt")
IFS=. read -r major minor patch tweak <<<"$version"
expected_fixed="${minor:-0} ${major:-0} ${tweak:-0} ${patch:-0}"
signature=$(LC_ALL=C grep -obUaP '\xbd\x04\xef\xfe' "$module" | head -1 | cut -d: -f1 || true)
strings=$(strings -el -n 3 "$module")
if ! printf '%s\n' "$dump" | grep -q 'Entry: ID: 0x000010,' || [ -z "$signature" ]; then
  echo "FAIL: $module has no version resource"
  status=1
else
  # VS_FIXEDFILEINFO after its signature and struct version: file, then product version,
  # each as minor, major, tweak, patch in 16-bit little-endian words.
  fixed=$(od -An -tu2 -j $((signature + 8)) -N16 "$module" | xargs)
  if [ "$fixed" != "$expected_fixed $expected_fixed" ]; then
    echo "FAIL: the fixed file and product versions of $module are $fixed (minor major tweak patch each), not $version"
    status=1
  fi
  for value in "velkora-9 receipt printer plug-in" "$version"; do
    if ! printf '%s\n' "$strings" | grep -qx "$value"; then
      echo "FAIL: $module's version resource lacks the string '$value'"
      status=1
    fi
  done
fi

[ $status -ne 0 ] || echo "version resource: file and product version $version, \"velkora-9 receipt printer plug-in\""
[ $status -ne 0 ] || echo "export table: 5 entries by name with ordinals 1-5, imports $qt_libraries," \
  "$(echo $runtime | wc -w) runtime symbols of the allowed ones, no own DllMain"
exit $status
