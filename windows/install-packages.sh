#!/bin/bash
# Installs, on Debian 12, what one stage of the Windows build needs, when it is missing.
#   windows/install-packages.sh toolkit|qt4-linux|qt4-windows|qt6|module|wine|package|ports ...
set -euo pipefail

sudo=""
[ "$(id -u)" -eq 0 ] || sudo=sudo
updated=""
apt=$(cd "$(dirname "$0")/../scripts" && pwd)/apt-get-waiting.sh

install() {
  local missing=() package
  for package in "$@"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
  done
  [ ${#missing[@]} -gt 0 ] || return 0
  echo "Installing: ${missing[*]}"
  update
  DEBIAN_FRONTEND=noninteractive $sudo "$apt" install -y -qq --no-install-recommends "${missing[@]}"
}

update() {
  [ -z "$updated" ] || return 0
  $sudo "$apt" update -qq
  updated=yes
}

# apt-get source needs a deb-src entry; it mirrors the machine's own bookworm entries
# so the source comes from wherever its binary packages do.
addSourceEntry() {
  local list=/etc/apt/sources.list.d/velkora-9-bookworm-src.sources
  [ ! -f "$list" ] || return 0
  local entries lists=() stanzas=() file
  for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do [ ! -f "$file" ] || lists+=("$file"); done
  for file in /etc/apt/sources.list.d/*.sources; do [ ! -f "$file" ] || stanzas+=("$file"); done
  entries=$(awk '$1 == "deb" && $0 ~ / bookworm / {
           for (i = 2; i <= NF && $i ~ /^\[/; i++) ;
           printf "Types: deb-src\nURIs: %s\nSuites: bookworm\nComponents: main\n\n", $i }' \
    /dev/null "${lists[@]}")
  entries+=$(awk 'BEGIN { RS = ""; FS = "\n" }
    {
      uris = ""; suites = ""; types = ""; key = ""
      for (i = 1; i <= NF; i++) {
        if ($i ~ /^Types:/) types = $i
        if ($i ~ /^URIs:/) uris = $i
        if ($i ~ /^Suites:/) suites = $i
        if ($i ~ /^Signed-By:/) key = $i
      }
      if (types ~ /[ \t]deb([ \t]|$)/ && suites ~ /[ \t]bookworm([ \t]|$)/)
        printf "Types: deb-src\n%s\nSuites: bookworm\nComponents: main\n%s\n\n", uris, key
    }' /dev/null "${stanzas[@]}")
  if [ -z "$entries" ]; then
    echo "No bookworm entry in the apt sources to take a deb-src entry from" >&2
    exit 1
  fi
  printf '%s\n' "$entries" | $sudo tee "$list" >/dev/null
  updated=""
}

for stage in "$@"; do
  case $stage in
    toolkit)
      install build-essential perl python3 dpkg-dev g++-mingw-w64-i686 libz-mingw-w64-dev
      addSourceEntry
      update
      ;;
    qt4-linux)
      install build-essential perl python3 xz-utils libx11-dev libxext-dev libxrender-dev \
        libfontconfig1-dev libfreetype-dev libpng-dev zlib1g-dev
      ;;
    qt4-windows)
      install build-essential perl python3 xz-utils g++-mingw-w64-i686 binutils-mingw-w64-i686
      ;;
    qt6)
      install cmake ninja-build qt6-base-dev qt6-5compat-dev libgtest-dev
      ;;
    module)
      install cmake ninja-build g++-mingw-w64-i686 binutils-mingw-w64-i686
      ;;
    wine)
      if ! dpkg --print-foreign-architectures | grep -qx i386; then
        $sudo dpkg --add-architecture i386
        updated=""
      fi
      install wine wine32:i386
      ;;
    package)
      install zip unzip nsis
      ;;
    ports)
      # Wine's printers come from CUPS through the 32-bit client library.
      "$0" wine
      install socat cups-daemon cups-client libcups2:i386
      ;;
    *)
      echo "usage: $0 toolkit|qt4-linux|qt4-windows|qt6|module|wine|package|ports ..." >&2
      exit 2
      ;;
  esac
done
