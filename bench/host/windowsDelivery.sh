#!/bin/bash
# velkora-print.exe under Wine beside the Linux tool on the same machine, the two in
# turn, each run a fresh process: a 20 MB job sent over TCP to a sink on 127.0.0.1,
# and send --raw of 30 MB of zero bytes to the null device (the check reads the file
# once, the send once more) beside a plain read of the file by the system's own tool
# (cat, cmd's copy /b). A one-byte job (and a one-byte copy) measures each side's start,
# which is taken off: the job's own time is what it adds. Prints the medians and the
# median (min-max) of the ratios run by run.
#   bash bench/host/windowsDelivery.sh [LINUX_BUILD] [RUNS]
#     (default: build-release, 5); the Windows tool is build-windows/velkora-print.exe
#     (VELKORA_WINDOWS_BUILD), built with windows/build-dll.sh --with-tool
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(dirname "$(dirname "$here")")
linux_tool=$(cd "${1:-build-release}" && pwd)/velkora-print
runs=${2:-5}
windows_build=${VELKORA_WINDOWS_BUILD:-$source_dir/build-windows}
[[ $runs =~ ^[1-9][0-9]*$ ]] || { echo "usage: $0 [LINUX_BUILD] [RUNS]" >&2; exit 2; }
[ -x "$linux_tool" ] || { echo "$0: no $linux_tool" >&2; exit 1; }
[ -f "$windows_build/velkora-print.exe" ] || { echo "$0: no $windows_build/velkora-print.exe" >&2; exit 1; }

source "$source_dir/tests/windows/wine-machinery.sh"
wineFreshPrefix >/dev/null 2>&1
tool_dir="$WINEPREFIX/drive_c/velkora print"
mkdir -p "$tool_dir"
cp -r "$windows_build"/*.dll "$windows_build/velkora-print.exe" "$windows_build"/{platforms,imageformats,fonts} \
  "$tool_dir/"
work="$WINEPREFIX/drive_c/bench"
mkdir -p "$work/times"
cd "$work"
export LC_ALL=C

# A job of 276,032 raster rows (21 MB, 34.5 m of paper), from a 576-dot picture.
python3 - <<'PY'
import struct, zlib
w, h = 576, 64 * 4313
def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)
rows = b"".join(b"\0" + bytes((x * 7 + y) & 255 for x in range(w)) for y in range(64)) * (h // 64)
png = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 0, 0, 0, 0))
       + chunk(b"IDAT", zlib.compress(rows, 1)) + chunk(b"IEND", b""))
open("tall.png", "wb").write(png)
PY
"$linux_tool" image tall.png --dither threshold --max-length 40 --max-pixels 200000000 --to job.bin --quiet
printf 'a\r\n' >tiny.bin
head -c 30000000 /dev/zero >zeros.bin
head -c 1 /dev/zero >one-zero.bin
rm tall.png

# Takes each connection's bytes to their end and closes; prints its port once it listens.
python3 - >sink.port <<'PY' &
import socket
server = socket.socket()
server.bind(("127.0.0.1", 0))
server.listen(4)
print(server.getsockname()[1], flush=True)
while True:
    peer, _ = server.accept()
    while peer.recv(1 << 20):
        pass
    peer.close()
PY
wine_test_pids+=($!)
until [ -s sink.port ]; do sleep 0.1; done
sink="tcp://127.0.0.1:$(cat sink.port)"

# Appends the seconds of one run of the command after $1 to times/$1.
measure() {
  local name=$1 start=$EPOCHREALTIME
  shift
  "$@" >/dev/null
  awk "BEGIN { print $EPOCHREALTIME - $start }" >>"times/$name"
}
windowsTool() { wine 'C:\velkora print\velkora-print.exe' "$@"; }
# One run of each, Linux and Windows in turn.
measureAll() {
  measure linux-tcp "$linux_tool" send job.bin --to "$sink" --max-length 40 --quiet
  measure windows-tcp windowsTool send job.bin --to "$sink" --max-length 40 --quiet
  measure linux-tcp-start "$linux_tool" send tiny.bin --to "$sink" --quiet
  measure windows-tcp-start windowsTool send tiny.bin --to "$sink" --quiet
  measure linux-raw "$linux_tool" send --raw zeros.bin --to /dev/null --max-length 100 --quiet
  measure windows-raw windowsTool send --raw zeros.bin --to '\\.\NUL' --max-length 100 --quiet
  measure linux-raw-start "$linux_tool" send --raw one-zero.bin --to /dev/null --quiet
  measure windows-raw-start windowsTool send --raw one-zero.bin --to '\\.\NUL' --quiet
  measure linux-read cat zeros.bin
  measure windows-read wine cmd /c copy /b zeros.bin NUL
  measure linux-read-start cat one-zero.bin
  measure windows-read-start wine cmd /c copy /b one-zero.bin NUL
}
measureAll
rm -f times/*
for _ in $(seq "$runs"); do measureAll; done

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
# Run by run: column 1 of $1 less $2's, in seconds.
less() { paste -d ' ' "times/$1" "times/$2" | awk '{ print $1 - $2 }'; }
# Median (min-max) of the ratios of the two lists of seconds in files $1 and $2.
ratios() {
  paste -d ' ' "$1" "$2" | awk '{ print $1 / $2 }' | sort -g \
    | awk '{ v[NR] = $1 } END { m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2;
            printf "%.2f (%.2f-%.2f)", m, v[1], v[NR] }'
}
for side in linux windows; do
  for what in tcp raw read; do
    less "$side-$what" "$side-$what-start" >"times/$side-$what-own"
  done
done
echo "job: $(stat -c %s job.bin) bytes over TCP; raw: $(stat -c %s zeros.bin) zero bytes; $runs runs, medians in s"
printf '%-34s %8s %8s\n' "" Linux Wine
for what in tcp raw read; do
  printf '%-34s %8.3f %8.3f\n' "$what, whole" "$(median <"times/linux-$what")" "$(median <"times/windows-$what")"
  printf '%-34s %8.3f %8.3f\n' "$what, start (one-byte job)" "$(median <"times/linux-$what-start")" \
    "$(median <"times/windows-$what-start")"
  printf '%-34s %8.3f %8.3f\n' "$what, its own (whole less start)" "$(median <"times/linux-$what-own")" \
    "$(median <"times/windows-$what-own")"
done
echo "TCP, Wine / Linux, own time: $(ratios times/windows-tcp-own times/linux-tcp-own)"
echo "TCP, Wine / Linux, whole: $(ratios times/windows-tcp times/linux-tcp)"
for side in linux windows; do
  echo "raw check and send / plain read, $side, own time: $(ratios "times/$side-raw-own" "times/$side-read-own")"
done
