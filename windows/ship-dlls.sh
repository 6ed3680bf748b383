#!/bin/bash
# Copies into DEST every DLL the binaries named import, directly or through another,
# that comes from the toolkit or the MinGW runtime rather than from Windows, and prints
# the names it copied, one a line.
#   windows/ship-dlls.sh QT_DIR DEST BINARY...
set -euo pipefail

qt_dir=$1
dest=$2
shift 2
search=("$qt_dir/bin" "$(dirname "$(i686-w64-mingw32-g++ -print-libgcc-file-name)")" /usr/i686-w64-mingw32/lib)
pending=("$@")
shipped=()
while [ ${#pending[@]} -gt 0 ]; do
  binary=${pending[0]}
  pending=("${pending[@]:1}")
  for name in $(i686-w64-mingw32-objdump -p "$binary" | sed -n 's/^[[:space:]]*DLL Name: //p'); do
    case " ${shipped[*]} " in *" $name "*) continue ;; esac
    for dir in "${search[@]}"; do
      if [ -f "$dir/$name" ]; then
        [ "$dir/$name" -ef "$dest/$name" ] || cp -p "$dir/$name" "$dest/$name"
        shipped+=("$name")
        pending+=("$dir/$name")
        break
      fi
    done
  done
done
[ ${#shipped[@]} -eq 0 ] || printf '%s\n' "${shipped[@]}"
