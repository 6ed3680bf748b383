#!/bin/bash
# Cross-builds velkora-9.dll for 32-bit Windows into build-windows/ and puts the DLLs it
# needs beside it. Builds the Qt toolkit first when its cache is not there.
#   windows/build-dll.sh [--with-host]   (--with-host: also the Wine test host)
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(dirname "$here")
build_dir=${VELKORA_WINDOWS_BUILD:-$source_dir/build-windows}
qt_dir=${VELKORA_QT_WINDOWS:-/var/cache/velkora-9/qt-5.15-i686}
tests=OFF
[ "${1:-}" != --with-host ] || tests=ON

"$here/install-packages.sh" module
"$here/build-toolkit.sh" "$qt_dir"

cmake -S "$source_dir" -B "$build_dir" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$here/i686-w64-mingw32.cmake" \
  -DVELKORA_QT_WINDOWS="$qt_dir" \
  -DCMAKE_BUILD_TYPE=Release \
  -DVELKORA_WERROR=ON \
  -DVELKORA_TESTS=$tests >/dev/null
cmake --build "$build_dir"

# The DLLs that ship beside the module: every one it (or the host) imports, directly or
# through another, that comes from Qt or the MinGW runtime rather than from Windows.
search=("$qt_dir/bin" "$(dirname "$(i686-w64-mingw32-g++ -print-libgcc-file-name)")" /usr/i686-w64-mingw32/lib)
pending=("$build_dir/velkora-9.dll")
[ $tests = OFF ] || pending+=("$build_dir/velkora-9-wine-host.exe")
shipped=()
while [ ${#pending[@]} -gt 0 ]; do
  binary=${pending[0]}
  pending=("${pending[@]:1}")
  for name in $(i686-w64-mingw32-objdump -p "$binary" | sed -n 's/^[[:space:]]*DLL Name: //p'); do
    case " ${shipped[*]} " in *" $name "*) continue ;; esac
    for dir in "${search[@]}"; do
      if [ -f "$dir/$name" ]; then
        cp -p "$dir/$name" "$build_dir/$name"
        shipped+=("$name")
        pending+=("$dir/$name")
        break
      fi
    done
  done
done

echo "velkora-9.dll: $build_dir/velkora-9.dll"
echo "ships beside it: ${shipped[*]}"
