#!/bin/bash
# Installs what is missing, builds the plug-in and velkora-print, and prints the sample
# receipt (the shop's logo, then its text) through the plug-in into out/, as the printer
# receives it, and draws the paper it gives into docs/receipt.png.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j "$(nproc)" --target velkora-9 velkora-print

print=build/velkora-print
mkdir -p out docs
"$print" print samples/logo.png samples/receipt.txt --center --to out/receipt.bin
"$print" preview out/receipt.bin --png docs/receipt.png
"$print" preview out/receipt.bin --text > out/receipt.txt

echo "out/receipt.bin: $(stat -c %s out/receipt.bin) bytes for the printer"
echo "docs/receipt.png: the paper it gives; out/receipt.txt: its text"
