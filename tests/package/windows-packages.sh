#!/bin/bash
# Makes the Windows packages with windows/package.sh and uses each as a person would, in
# a fresh Wine prefix of its own, from a folder on drive C: whose path holds a space:
#   - each module zip holds exactly its files, SHA256SUMS checks out, and the Windows
#     module host, placed in the unpacked folder, loads velkora-9.dll from there and
#     passes the shared job cases; the zip's sample host, built there by its own build
#     line with the zip's Qt, writes the job velkora-print makes of the same text and
#     picture;
#   - the velkora-print zip and installer around velkora-print.exe: the zip's folder,
#     as it is, prints the sample receipt into a file byte-identical to the Linux main
#     job's (scripts/main-job.sh); the installer installs silently into Program Files,
#     its Start-menu console finds the tool on its PATH, and the uninstaller leaves
#     nothing behind.
# The exit status is the verdict.
#   tests/package/windows-packages.sh [5] [4] [print]   (default: all three)
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
windows="$root/windows"
parts=("$@")
[ ${#parts[@]} -gt 0 ] || parts=(5 4 print)
out=$(mktemp -d /tmp/velkora-9-packages.XXXXXX)
cache=${VELKORA_CACHE:-/var/cache/velkora-9}
trap 'rm -rf "$out"' EXIT
version=$(sed -n 's/^project(velkora-9 VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")

"$windows/install-packages.sh" wine package

source "$root/tests/windows/wine-machinery.sh"

# What each zip must hold, beside its folder's name.
zipFiles() {
  case $1 in
    5) printf '%s\n' LICENSE README.txt SHA256SUMS Qt5Core.dll Qt5Gui.dll libgcc_s_dw2-1.dll \
         libstdc++-6.dll velkora-9.dll velkora9.h zlib1.dll licenses/GPL-3.txt licenses/LGPL-3.txt \
         licenses/mingw-runtime.txt licenses/qt5.txt licenses/zlib.txt ;;
    4) printf '%s\n' LICENSE README.txt SHA256SUMS QtCore4.dll QtGui4.dll codecs/qcncodecs4.dll \
         libgcc_s_dw2-1.dll libstdc++-6.dll velkora-9.dll velkora9.h licenses/GPL-3.txt \
         licenses/LGPL-2.1.txt licenses/LGPL-3.txt licenses/mingw-runtime.txt ;;
  esac
  printf '%s\n' plugin.txt sample/build.cmd sample/sample-host.cpp
}
expectedFiles() {
  zipFiles "$1" | LC_ALL=C sort
}

# The folder holds exactly the files named, and SHA256SUMS vouches for every other one.
checkContents() {
  local folder=$1 expected=$2 actual
  actual=$(cd "$folder" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)
  if [ "$actual" != "$expected" ]; then
    echo "FAIL: $folder holds other files (- expected, + actual):"
    diff <(printf '%s\n' "$expected") <(printf '%s\n' "$actual") || true
    return 1
  fi
  (cd "$folder" && sha256sum --quiet -c SHA256SUMS) || { echo "FAIL: SHA256SUMS in $folder"; return 1; }
  [ "$(grep -c '' "$folder/SHA256SUMS")" -eq $(($(printf '%s\n' "$expected" | grep -c '') - 1)) ] ||
    { echo "FAIL: SHA256SUMS in $folder does not name every other file"; return 1; }
}

readmeSays() {
  local readme=$1
  shift
  local phrase
  for phrase in "$@"; do
    tr -d '\r' <"$readme" | tr '\n' ' ' | tr -s ' ' | grep -qF -- "$phrase" ||
      { echo "FAIL: $readme does not say '$phrase'"; return 1; }
  done
}

# In a subshell each: a fresh prefix, ended and removed when it exits.
checkModule() (
  local line=$1 build_dir linux_build=${VELKORA_LINUX_BUILD:-$root/build}
  [ -f "$linux_build/CMakeCache.txt" ] || cmake --preset default -S "$root" >/dev/null
  cmake --build "$linux_build" --target velkora-print velkora-9 >/dev/null
  [ "$line" = 5 ] && build_dir="$root/build-windows" || build_dir="$root/build-windows-qt4"
  VELKORA_WINDOWS_BUILD=$build_dir "$windows/build-dll.sh" --qt "$line" --with-host >/dev/null
  VELKORA_WINDOWS_BUILD=$build_dir "$windows/package.sh" module "$line" "$out"
  local name="velkora-9-$version-win32-qt$line"
  source "$root/tests/windows/wine-machinery.sh"
  wineFreshPrefix >/dev/null 2>&1
  local place="$WINEPREFIX/drive_c/velkora 9 package"
  mkdir -p "$place"
  unzip -q "$out/$name.zip" -d "$place"
  checkContents "$place/$name" "$(expectedFiles "$line")"
  if [ "$line" = 4 ]; then
    readmeSays "$place/$name/README.txt" "GCC 4.7 or later" "official Qt 4.8.6 and 4.8.7 MinGW" \
      "GCC 4.4" "Qt 4.8.0 to 4.8.5" "calling convention of member functions" \
      "never has them replaced" "codecs\\qcncodecs4.dll" "GBK"
  else
    readmeSays "$place/$name/README.txt" "Qt 5.15" "never has them replaced" "GBK"
  fi
  cp "$build_dir/velkora-9-wine-host.exe" "$place/$name/"
  cd "$WINEPREFIX/drive_c"
  timeout 300 wine "C:\\velkora 9 package\\$name\\velkora-9-wine-host.exe"
  echo "ok: $name.zip, unpacked in 'C:\\velkora 9 package', serves the module host"
  # The sample host, built in the unpacked folder by its own build line with this
  # zip's toolkit (the MinGW cross g++ for the Qt MinGW prompt's), makes the job
  # velkora-print makes of the same text and picture.
  local qt_dir build_line
  [ "$line" = 5 ] && qt_dir=$cache/qt-5.15-i686 || qt_dir=$cache/qt-4.8-i686
  build_line=$(tr -d '\r' <"$place/$name/sample/build.cmd" | sed -n 's/^g++ //p' | sed -e "s|%QTDIR%|$qt_dir|g" -e 's|\\|/|g')
  [ -n "$build_line" ] || { echo "FAIL: $name's sample/build.cmd has no g++ line"; return 1; }
  (cd "$place/$name" && eval "i686-w64-mingw32-g++ $build_line")
  python3 "$root/tests/package/sample-job.py" "$out/sample-$line"
  "$linux_build/velkora-print" print "$out/sample-$line/sample.txt" "$out/sample-$line/sample.pbm" \
    --to "$out/sample-$line/velkora-print.bin"
  (cd "$place/$name" && timeout 300 wine sample-host.exe job.bin)
  cmp "$out/sample-$line/velkora-print.bin" "$place/$name/job.bin" ||
    { echo "FAIL: $name's sample host made another job than velkora-print of the same text and picture"; return 1; }
  echo "ok: $name.zip's sample host builds with its Qt and makes velkora-print's job"
)

# Everything on drive C: but Windows' own folder and the temporary files.
driveC() {
  (cd "$WINEPREFIX/drive_c" && find . -path ./windows -prune -o -ipath '*/temp' -prune -o -print | LC_ALL=C sort)
}

checkPrint() (
  local build_dir="$root/build-windows"
  local linux_build=${VELKORA_LINUX_BUILD:-$root/build}
  VELKORA_WINDOWS_BUILD=$build_dir "$windows/build-dll.sh" --qt 5 --with-host --with-tool >/dev/null
  VELKORA_WINDOWS_BUILD=$build_dir "$windows/package.sh" print "$build_dir/velkora-print.exe" "$out"
  [ -f "$linux_build/CMakeCache.txt" ] || cmake --preset default -S "$root" >/dev/null
  cmake --build "$linux_build" --target velkora-print velkora-9 >/dev/null
  # The main job, as scripts/main-job.sh prints it.
  "$linux_build/velkora-print" print "$root/samples/logo.png" "$root/samples/receipt.txt" --center \
    --to "$out/receipt-linux.bin"
  local name="velkora-print-$version-win32"
  source "$root/tests/windows/wine-machinery.sh"
  wineFreshPrefix >/dev/null 2>&1

  local place="$WINEPREFIX/drive_c/velkora print package"
  mkdir -p "$place"
  unzip -q "$out/$name.zip" -d "$place"
  for file in velkora-print.exe velkora-9.dll Qt5Core.dll Qt5Gui.dll platforms/qwindows.dll \
              platforms/qoffscreen.dll imageformats/qgif.dll imageformats/qico.dll imageformats/qjpeg.dll \
              Qt5Network.dll Qt5SerialPort.dll fonts/wqy-microhei.ttc licenses/LGPL-3.txt licenses/GPL-3.txt \
              licenses/mingw-runtime.txt licenses/qt5.txt licenses/wqy-microhei.txt README.txt LICENSE SHA256SUMS; do
    [ -f "$place/$name/$file" ] || { echo "FAIL: $name.zip lacks $file"; return 1; }
  done
  (cd "$place/$name" && sha256sum --quiet -c SHA256SUMS) || { echo "FAIL: SHA256SUMS of $name.zip"; return 1; }
  cd "$WINEPREFIX/drive_c"
  cp "$root/samples/logo.png" "$root/samples/receipt.txt" "$WINEPREFIX/drive_c/"
  timeout 300 wine "C:\\velkora print package\\$name\\velkora-print.exe" print 'C:\logo.png' 'C:\receipt.txt' \
    --center --to 'C:\receipt.bin'
  cmp "$out/receipt-linux.bin" "$WINEPREFIX/drive_c/receipt.bin" ||
    { echo "FAIL: the unpacked tool's receipt differs from the Linux main job's"; return 1; }
  rm -f "$WINEPREFIX/drive_c/"{logo.png,receipt.txt,receipt.bin}
  echo "ok: $name.zip, where it is unpacked, prints the sample receipt as the Linux main job"
  rm -rf "$place"

  # In a folder whose parent the installer makes too, which the uninstaller removes.
  local before after installed='C:\pos apps\velkora print'
  local unix_installed="$WINEPREFIX/drive_c/pos apps/velkora print"
  local menu="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/velkora-print"
  local key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\velkora-print'
  mkdir -p "$WINEPREFIX/drive_c/setup"
  cp "$out/$name-setup.exe" "$WINEPREFIX/drive_c/setup/"
  # Wine would pass the quotes of a command line given here with escapes, so the
  # console's steps go into a batch file.
  printf '@echo off\r\ncall "%s\\velkora-print-console.cmd"\r\nvelkora-print.exe --version\r\n' "$installed" \
    >"$WINEPREFIX/drive_c/setup/console.cmd"
  wineserver -w
  before=$(driveC)
  # NSIS takes /D= as the rest of the command line, unquoted, spaces and all.
  timeout 300 wine cmd /c "C:\\setup\\$name-setup.exe /S /D=$installed"
  wineserver -w
  for file in velkora-print.exe velkora-9.dll Qt5Core.dll platforms/qwindows.dll \
              velkora-print-console.cmd uninstall.exe; do
    [ -f "$unix_installed/$file" ] || { echo "FAIL: the installer put no $file into $installed"; return 1; }
  done
  [ -f "$menu/velkora-print console.lnk" ] || { echo "FAIL: no Start-menu entry in $menu"; return 1; }
  strings -el "$menu/velkora-print console.lnk" | grep -qF 'velkora-print-console.cmd' ||
    { echo "FAIL: the Start-menu entry does not open the console"; return 1; }
  wine reg query "$key" /v UninstallString >/dev/null || { echo "FAIL: no uninstall entry"; return 1; }
  wine reg query "$key" /v DisplayIcon | tr -d '\r' | grep -qF "\"$installed\\velkora-print.exe\",0" ||
    { echo "FAIL: the uninstall entry has no icon"; return 1; }
  local size
  size=$(wine reg query "$key" /v EstimatedSize | tr -d '\r' | awk '$1 == "EstimatedSize" { print $3 }')
  [ -n "$size" ] && [ $((size)) -gt 10000 ] || { echo "FAIL: the uninstall entry has no size"; return 1; }
  # The console's PATH finds the tool from the user's folder, where the console starts.
  timeout 300 wine cmd /c 'C:\setup\console.cmd' >/dev/null
  echo "ok: $name-setup.exe installed silently into '$installed'; its console runs the tool"

  timeout 300 wine "$installed\\uninstall.exe" /S
  wineserver -w
  after=$(driveC)
  if [ "$before" != "$after" ]; then
    echo "FAIL: the uninstaller left files behind or took some away (- before, + after):"
    diff <(printf '%s\n' "$before") <(printf '%s\n' "$after") || true
    return 1
  fi
  if wine reg query "$key" >/dev/null 2>&1; then
    echo "FAIL: the uninstaller left $key"
    return 1
  fi
  echo "ok: the uninstaller left nothing behind"
)

for part in "${parts[@]}"; do
  case $part in
    5|4) timed "velkora-9-$version-win32-qt$part.zip" checkModule "$part" ;;
    print) timed "velkora-print-$version-win32 zip and installer" checkPrint ;;
    *) echo "usage: $0 [5] [4] [print]" >&2; exit 2 ;;
  esac
done
