#!/bin/bash
# The Windows side of the host's platform seams (every host/**/*_windows.cpp), compiled
# for 32-bit MinGW against the project's own Qt 5.15 for it: the whole host does not
# build for Windows yet, and these files would otherwise go unchecked. A file that needs
# a Qt module the toolkit does not have yet is named and left out; no toolkit at all is
# a skip (status 77).
set -euo pipefail
source_dir=$1
qt=${VELKORA_CACHE:-/var/cache/velkora-9}/qt-5.15-i686
compiler=$(command -v i686-w64-mingw32-g++ || true)
if [ -z "$compiler" ] || [ ! -d "$qt/include/QtCore" ]; then
  echo "no i686-w64-mingw32-g++ or no $qt/include/QtCore: nothing checked"
  exit 77
fi
includes=(-isystem "$qt/include" -isystem "$qt/include/QtCore" -isystem "$qt/mkspecs/win32-g++")
failed=0
while IFS= read -r file; do
  modules=$(grep -o '#include <Qt[A-Za-z]*/' "$file" | sed 's/#include <//; s/\///' | sort -u || true)
  missing=""
  for module in $modules; do
    if [ -d "$qt/include/$module" ]; then
      includes+=(-isystem "$qt/include/$module")
    else
      missing="$missing $module"
    fi
  done
  if [ -n "$missing" ]; then
    echo "left out ${file#"$source_dir"/}: the toolkit has no$missing"
    continue
  fi
  if "$compiler" -std=c++17 -fsyntax-only -Wall -Wextra -Werror -DUNICODE -D_UNICODE -DQT_NO_CAST_FROM_ASCII \
    "${includes[@]}" -I"$source_dir/host" "$file"; then
    echo "compiles: ${file#"$source_dir"/}"
  else
    failed=1
  fi
done < <(find "$source_dir/host" -name '*_windows.cpp' | sort)
exit $failed
