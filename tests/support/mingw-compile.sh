#!/bin/bash
# The host's floors that the platform's seams carry (support/ and delivery/),
# compiled for 32-bit MinGW against the project's own Qt 5.15 for it: every file but the
# POSIX implementations, the Windows ones among them. The whole host does not build for
# Windows yet, and these files would otherwise go unchecked. A file that needs a Qt
# module the toolkit does not have yet is named and left out; no toolkit at all is a
# skip (status 77).
set -euo pipefail
source_dir=$1
qt=${VELKORA_CACHE:-/var/cache/velkora-9}/qt-5.15-i686
compiler=$(command -v i686-w64-mingw32-g++ || true)
if [ -z "$compiler" ] || [ ! -d "$qt/include/QtCore" ]; then
  echo "no i686-w64-mingw32-g++ or no $qt/include/QtCore: nothing checked"
  exit 77
fi
flags=(-std=c++17 -fsyntax-only -Wall -Wextra -Werror -DUNICODE -D_UNICODE -DQT_NO_CAST_FROM_ASCII
  -DVELKORA_PLUGIN_FILE_NAME='"velkora-9.dll"' -DVELKORA_PLUGIN_INSTALLED_PATH='"../lib/velkora-9/velkora-9.dll"'
  -isystem "$qt/include" -isystem "$qt/mkspecs/win32-g++")
# Each floor's own include folder, as its target publishes it: these two and what they stand on.
for folder in support delivery jobs text decode printer plugin/include; do
  flags+=(-I"$source_dir/$folder")
done
for module in "$qt"/include/Qt*; do
  flags+=(-isystem "$module")
done
failed=0
while IFS= read -r file; do
  name=${file#"$source_dir"/}
  if output=$("$compiler" "${flags[@]}" "$file" 2>&1); then
    echo "compiles: $name"
  elif missing=$(grep -o -m1 'fatal error: Qt[A-Za-z]*/' <<<"$output"); then
    module=${missing#fatal error: }
    echo "left out $name: the toolkit has no ${module%/}"
  else
    echo "$output"
    failed=1
  fi
done < <(find "$source_dir/support" "$source_dir/delivery" -name '*.cpp' \
  ! -name '*_posix.cpp' ! -name '*_cups.cpp' | sort)
exit $failed
