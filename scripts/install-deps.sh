#!/bin/bash
# Installs what the project builds and tests with, on Debian 12, when it is missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qtbase5-dev libqt5serialport5-dev libpng-dev libqt5svg5
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-wqy-microhei tesseract-ocr tesseract-ocr-eng tesseract-ocr-chi-sim
  time
  # localedef's sources, for the tests of a GBK and a windows-1252 locale
  locales
  clang libclang-rt-14-dev llvm valgrind
  clang-format
  # dot and tred, for scripts/draw-floors.sh
  graphviz
  libcups2-dev libcupsimage2-dev cups cups-client cups-filters cups-ppdc
  libpng-dev
  chromium python3-websocket
  cups-ipp-utils poppler-utils
  # what toolkit/build-pappl.sh builds PAPPL with
  libgnutls28-dev libjpeg62-turbo-dev libavahi-client-dev libpam0g-dev libusb-1.0-0-dev
  # the chain of shops over namespaces (tests/chain/): links, cuts, round trips
  iproute2 vde2 nftables iputils-ping
  # the printer application's users (crypt(3)); the chain's CA and secrets, its probes
  libcrypt-dev openssl curl
)

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  apt=$(cd "$(dirname "$0")" && pwd)/apt-get-waiting.sh
  $sudo "$apt" update -qq
  DEBIAN_FRONTEND=noninteractive $sudo "$apt" install -y -qq --no-install-recommends "${missing[@]}"
fi
