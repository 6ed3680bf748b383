#!/bin/bash
# velkora-print.exe under Wine held to the Linux tool: for every case of the table the
# job it writes to a file on drive C: equals the Linux tool's byte for byte, with the same
# exit status and message, standard input redirected or piped included; every job's
# preview draws the same PNG and the same text, also with the tool in a folder whose
# name is outside the ANSI code page. A second table pins where the two
# toolkits' GBK codecs differ (docs/windows.md). A third runs the commands from a folder
# whose name is outside the ANSI code page, its inputs, jobs, TEMP and serve's folder
# there; a fourth holds Windows' names and words (NUL, a missing port, native
# separators, a module of Qt 4 refused, the help), and a printer's reset mid-job is
# told in words. A fifth holds the encodings under Wine's code pages 936 and 1252 (byte-
# order marks, the encodings a text reads in named in its refusal, --encoding ANSI). Then TCP both ways: the tool sends to a
# recording server on 127.0.0.1, and its serve takes a job from the Linux tool and
# answers on --web; COM1 on a pty takes the 256 byte values, times out unread, pauses
# for XOFF until XON and, held, times out with its count; Ctrl+C ends a job with its
# count and a job waiting for input; a CUPS queue Wine lists takes a job through the
# spooler, and a missing one is refused. The exit status is the verdict.
#   tests/windows/tool-test.sh
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/../.." && pwd)
windows=$source_dir/windows
build_dir=${VELKORA_WINDOWS_BUILD:-$source_dir/build-windows}
linux_build=${VELKORA_LINUX_BUILD:-$source_dir/build}
export VELKORA_WINDOWS_BUILD=$build_dir

source "$here/wine-machinery.sh"

timed "packages for Wine" "$windows/install-packages.sh" ports
timed "velkora-print.exe" "$windows/build-dll.sh" --qt 5 --with-host --with-tool >/dev/null
[ -f "$linux_build/CMakeCache.txt" ] || cmake --preset default -S "$source_dir" >/dev/null
timed "the Linux velkora-print" cmake --build "$linux_build" --target velkora-print velkora-9 >/dev/null
linux_tool=$linux_build/velkora-print

timed "a fresh Wine prefix" wineFreshPrefix >/dev/null
tool_dir="$WINEPREFIX/drive_c/velkora print"
mkdir -p "$tool_dir"
cp -r "$build_dir"/*.dll "$build_dir/velkora-print.exe" "$build_dir"/{platforms,imageformats,fonts} "$tool_dir/"
# The inputs and both tools' outputs lie on drive C:, where both find them by the same
# relative names.
work="$WINEPREFIX/drive_c/work"
python3 "$here/tool-test/inputs.py" "$work"
mkdir -p "$work/linux" "$work/windows"
cd "$work"

status=0
fail() {
  echo "FAIL: $*"
  status=1
}
windowsTool() {
  timeout 120 wine 'C:\velkora print\velkora-print.exe' "$@"
}

# NAME|COMMAND AND ARGUMENTS: each run as it is by both tools, --to OUT added.
cases=$(cat <<'CASES'
plain|text plain.txt
no-last-newline|text no-last-newline.txt
crlf|text crlf.txt
tabs|text tabs.txt --tab 4
chinese|text chinese.txt
gbk|text --encoding GBK gbk.txt
latin1|text --encoding ISO-8859-1 latin1.txt
long-line|text long-line.txt
many-lines|text many-lines.txt
empty|text empty.txt
two-files|text plain.txt chinese.txt
control|text control.txt
control-raw|text --raw control.txt
logo|image logo.png
gray|image gray.png
rgb|image rgb.png --dither atkinson
rgba|image rgba.png --center --width 300
gray-alpha|image gray-alpha.png --dither threshold=100
deep|image deep.png --fit
tiny|image tiny.png
wide|image wide.png
bmp|image picture.bmp
pgm|image picture.pgm --fit
gif|image picture.gif
mixed|print plain.txt logo.png chinese.txt picture.gif
saved|send linux/plain.bin linux/logo.bin
missing|text no-such-file.txt
CASES
)
cp "$source_dir/samples/logo.png" .

# The messages are the same but for what the system says in them, and Wine's ANSI code
# page (1252), in which the Windows tool writes them, as a Windows console shows them.
asLinuxSays() {
  tr -d '\r' <"$1" | iconv -f CP1252 -t UTF-8 | sed -e 's/: File not found\.$/: No such file or directory/'
}

runCase() {
  local name=$1 args=$2
  # shellcheck disable=SC2086
  set +e
  "$linux_tool" $args --to "linux/$name.bin" 2>"linux/$name.err"
  echo $? >"linux/$name.status"
  windowsTool $args --to "windows/$name.bin" 2>"windows/$name.err"
  echo $? >"windows/$name.status"
  set -e
}

# One case of a table: the same status, message and job from both tools.
checkCase() {
  local name=$1 args=$2
  runCase "$name" "$args"
  if ! cmp -s "linux/$name.status" "windows/$name.status"; then
    fail "$name: status $(cat "windows/$name.status"), the Linux tool's $(cat "linux/$name.status")"
  elif ! cmp -s "linux/$name.err" <(asLinuxSays "windows/$name.err"); then
    fail "$name: said '$(head -c 300 "windows/$name.err")', the Linux tool '$(head -c 300 "linux/$name.err")'"
  elif [ -f "linux/$name.bin" ] && ! cmp -s "linux/$name.bin" "windows/$name.bin"; then
    fail "$name: the job differs: $(cmp "linux/$name.bin" "windows/$name.bin" 2>&1 | head -n 1)"
  elif [ -f "windows/$name.bin" ] && [ ! -f "linux/$name.bin" ]; then
    fail "$name: wrote a job where the Linux tool wrote none"
  else
    echo "ok: $name (status $(cat "linux/$name.status"))"
  fi
}

began=$SECONDS
# Saved jobs for send come from the Linux tool first.
while IFS='|' read -r name args; do
  checkCase "$name" "$args"
done <<<"$cases"
# Standard input from a file and from a pipe, whose end a second read past it must
# still see as its end. A picture is spooled and opened again by the spool's name.
# NAME|INPUT|COMMAND AND ARGUMENTS
stdin_cases=$(cat <<'STDIN'
picture-redirected|logo.png|image -
picture-piped|logo.png|image -
text-piped|chinese.txt|text -
job-piped|linux/mixed.bin|send -
STDIN
)
while IFS='|' read -r name input args; do
  set +e
  # shellcheck disable=SC2086
  "$linux_tool" $args --to "linux/$name.bin" <"$input"
  if [ "${name%-piped}" != "$name" ]; then
    # shellcheck disable=SC2086
    cat "$input" | windowsTool $args --to "windows/$name.bin"
  else
    # shellcheck disable=SC2086
    windowsTool $args --to "windows/$name.bin" <"$input"
  fi
  set -e
  if [ -f "linux/$name.bin" ] && cmp -s "linux/$name.bin" "windows/$name.bin"; then
    echo "ok: $name standard input"
  else
    fail "$name standard input: the job differs or is missing"
  fi
done <<<"$stdin_cases"
echo "== the job table: $((SECONDS - began)) s"

began=$SECONDS
for job in linux/*.bin; do
  name=$(basename "$job" .bin)
  "$linux_tool" preview "$job" --png "linux/$name.png" 2>/dev/null
  windowsTool preview "$job" --png "windows/$name.png" 2>/dev/null || fail "$name: preview failed under Wine"
  "$linux_tool" preview --text "$job" >"linux/$name.text" 2>/dev/null
  windowsTool preview --text "$job" >"windows/$name.text" 2>/dev/null || fail "$name: preview --text failed"
  if ! python3 "$here/tool-test/samePixels.py" "linux/$name.png" "windows/$name.png"; then
    fail "$name: the drawings differ"
  elif ! cmp -s "linux/$name.text" "windows/$name.text"; then
    fail "$name: the job's text differs"
  else
    echo "ok: preview of $name"
  fi
done
echo "== the previews: $((SECONDS - began)) s"

# The tool in a folder whose name the ANSI code page cannot spell still finds and loads
# the drawings' font beside itself, and draws the same pixels.
began=$SECONDS
unspelled="$WINEPREFIX/drive_c/打印 печать"
mkdir -p "$unspelled"
cp -r "$tool_dir"/. "$unspelled/"
if (cd "$unspelled" && timeout 120 wine ./velkora-print.exe preview 'C:\work\linux\mixed.bin' --png 'C:\work\windows\unspelled.png') 2>/dev/null &&
  python3 "$here/tool-test/samePixels.py" linux/mixed.png windows/unspelled.png; then
  echo "ok: preview from a folder outside the ANSI code page"
else
  fail "preview from a folder outside the ANSI code page: no drawing, or not the same"
fi
echo "== a folder outside the ANSI code page: $((SECONDS - began)) s"

# Where the codecs differ: Debian's (ICU) against the toolkit's own on Windows.
# NAME|INPUT|LINUX BYTES|WINDOWS BYTES, the bytes as hex of the job's first chunk.
differences=$(cat <<'DIFFERENCES'
euro|euro.txt|70726963652035 2080|70726963652035 20a2e3
DIFFERENCES
)
while IFS='|' read -r name input linux windows; do
  set +e
  "$linux_tool" text "$input" --to "linux/$name-gbk.bin" 2>/dev/null
  windowsTool text "$input" --to "windows/$name-gbk.bin" 2>/dev/null
  set -e
  got_linux=$(od -An -tx1 -v "linux/$name-gbk.bin" | tr -d ' \n')
  got_windows=$(od -An -tx1 -v "windows/$name-gbk.bin" | tr -d ' \n')
  want_linux=$(tr -d ' ' <<<"$linux")0d0a
  want_windows=$(tr -d ' ' <<<"$windows")0d0a
  if [ "$got_linux" != "$want_linux" ] || [ "$got_windows" != "$want_windows" ]; then
    fail "$name: Linux $got_linux (pinned $want_linux), Windows $got_windows (pinned $want_windows)"
  else
    echo "ok: GBK difference $name pinned"
  fi
done <<<"$differences"

# A folder whose name the ANSI code page (1252) has no character for, as a Chinese
# shop's folder is on a Western Windows: the inputs, the jobs, the spool (TEMP) and
# serve's folder lie there, each named so too, and the commands run from it.
began=$SECONDS
far_name='收银 台'
far="$WINEPREFIX/drive_c/$far_name"
mkdir -p "$far/linux" "$far/windows" "$far/temp"
cp chinese.txt "$far/收据.txt"
cp logo.png "$far/标志.png"
cp huge-wide.png "$far/宽.png"
cp photo.png "$far/照片.png"
cp picture.gif "$far/图.gif"
cp picture.bmp "$far/图.bmp"
far_cases=$(cat <<'CASES'
收据|text 收据.txt
标志|image 标志.png
宽|image 宽.png
照片|image 照片.png --dither atkinson
图|image 图.gif
图bmp|image 图.bmp
混合|print 收据.txt 标志.png 图.gif
已存|send linux/收据.bin linux/标志.bin
CASES
)
original_temp=$(wine reg query 'HKCU\Environment' /v TEMP | tr -d '\r' | awk '$1 == "TEMP" { print $2; $1 = $2 = ""; print substr($0, 3) }')
wine reg add 'HKCU\Environment' /v TEMP /t REG_SZ /d "C:\\$far_name\\temp" /f >/dev/null
cd "$far"
while IFS='|' read -r name args; do
  checkCase "$name" "$args"
done <<<"$far_cases"
set +e
"$linux_tool" image - --to linux/标准输入.bin <宽.png
windowsTool image - --to windows/标准输入.bin <宽.png
set -e
if [ -f linux/标准输入.bin ] && cmp -s linux/标准输入.bin windows/标准输入.bin; then
  echo "ok: a picture on standard input spooled in TEMP there, opened again by the spool's name"
else
  fail "standard input spooled in $far_name: the job differs or is missing"
fi
for job in linux/*.bin; do
  name=$(basename "$job" .bin)
  "$linux_tool" preview "$job" --png "linux/$name.png" 2>/dev/null
  if windowsTool preview "$job" --png "windows/$name.png" 2>/dev/null &&
    python3 "$here/tool-test/samePixels.py" "linux/$name.png" "windows/$name.png"; then
    echo "ok: preview of $name there"
  else
    fail "$name: the preview there failed or differs"
  fi
done
printer_port=$(freeLoopbackPort)
windowsTool serve --listen "127.0.0.1:$printer_port" --dir "C:\\$far_name\\接收\\jobs" \
  --ready-file "C:\\$far_name\\ready.txt" 2>"$work/far-serve.log" &
server=$!
wine_test_pids+=($server)
if waitForFile ready.txt 120; then
  "$linux_tool" send linux/混合.bin --to "tcp://127.0.0.1:$printer_port" || fail "serve there: the Linux tool's send failed"
  if waitForFile 接收/jobs/000001.png 120 && cmp -s linux/混合.bin 接收/jobs/000001.bin; then
    echo "ok: serve saved and drew the job in a folder there"
  else
    fail "serve there: the job was not saved and drawn: $(tail -n 5 "$work/far-serve.log")"
  fi
else
  fail "serve with its folder there did not start: $(tail -n 5 "$work/far-serve.log")"
fi
kill "$server" 2>/dev/null || true
cd "$work"
{
  read -r temp_type
  read -r temp_value
} <<<"$original_temp"
wine reg add 'HKCU\Environment' /v TEMP /t "$temp_type" /d "$temp_value" /f >/dev/null
echo "== a folder outside the code page: $((SECONDS - began)) s"

# Windows' own names and words: the null device in any case, a port that is not there,
# a missing folder in native separators, a module that binds Qt 4 (the tool's own with
# its imports named as the Qt 4 module's are) refused before it is loaded, and one
# whose dependency is nowhere (its import renamed) named with it.
mkdir -p qt4-module broken-module
python3 - "$build_dir/velkora-9.dll" <<'EOF'
import sys
module = open(sys.argv[1], "rb").read()
def renamed(out, names):
    changed = module
    for old, new in names:
        assert changed.count(old) == 1
        changed = changed.replace(old, new)
    open(out, "wb").write(changed)
renamed("qt4-module/velkora-9.dll", ((b"Qt5Core.dll\0", b"QtCore4.dll\0"), (b"Qt5Gui.dll\0", b"QtGui4.dll\0")))
renamed("broken-module/velkora-9.dll", ((b"Qt5Gui.dll\0", b"Qt5Gux.dll\0"),))
EOF
# NAME|COMMAND AND ARGUMENTS|STATUS|ALL IT SAYS
windows_names=$(cat <<'NAMES'
broken-module|--list-entries --plugin C:\work\broken-module\velkora-9.dll|4|velkora-print: cannot load the plug-in C:\work\broken-module\velkora-9.dll: it needs Qt5Gux.dll, which is neither loaded, nor beside it, nor on the system's search path
qt4-module|--list-entries --plugin C:\work\qt4-module\velkora-9.dll|4|velkora-print: cannot load the plug-in C:\work\qt4-module\velkora-9.dll: it is the module for Qt 4 hosts (it needs QtCore4.dll), and velkora-print runs on Qt 5; take the velkora-9 module of velkora-print's own package, not one of the packages for hosts
nul|text plain.txt --to NUL|0|
nul-lower-case|send linux/mixed.bin --to nul|0|
missing-port|text plain.txt --to COM200|5|velkora-print: cannot write to COM200: there is no port COM200 on this computer
missing-serial-port|text plain.txt --to serial:com200|5|velkora-print: cannot open the serial port com200: there is no port COM200 on this computer
missing-folder|text plain.txt --to C:\nofolder\job.bin|5|velkora-print: cannot write C:\nofolder\job.bin: there is no folder C:\nofolder
NAMES
)
while IFS='|' read -r name args want_status want_said; do
  set +e
  # shellcheck disable=SC2086
  windowsTool $args 2>"windows/$name.err"
  got=$?
  set -e
  said=$(tr -d '\r' <"windows/$name.err")
  if [ "$got" = "$want_status" ] && [ "$said" = "$want_said" ]; then
    echo "ok: $name (status $got)"
  else
    fail "$name: status $got, said '$said'; wanted $want_status, '$want_said'"
  fi
done <<<"$windows_names"
# The help in Windows' terms: its ports, its way to stop, its separators.
help=$({ windowsTool --help && windowsTool text --help; } | tr -d '\r' | tr '\n' ' ' | tr -s ' ')
for want in 'a port such as LPT1 or COM3 (NUL for none), serial:COM3?baud=9600' \
  '130 stopped by Ctrl+C, Ctrl+Break or closing the console:' '(default: C:\velkora print\velkora-9.dll)'; do
  if [[ $help == *"$want"* ]]; then
    echo "ok: the help says '$want'"
  else
    fail "the help does not say '$want'"
  fi
done
if [[ $help == */dev/* ]]; then
  fail "the help gives a Linux device"
fi
# The encodings, each case under a locale whose character set is the ANSI code page
# Wine takes from it (zh_CN: 936, en_US: 1252), made here with localedef: byte-order
# marks read as they say, text not valid UTF-8 named with the encodings it reads in, the
# system's own first, and --encoding ANSI. Both tools must say and make the same.
began=$SECONDS
locales="$WINE_TEST_DIR/locales"
mkdir -p "$locales"
localedef -i zh_CN -f GBK "$locales/zh_CN.GBK"
localedef -i en_US -f CP1252 "$locales/en_US.CP1252"
# NAME|LOCALE|COMMAND AND ARGUMENTS|STATUS|HOW ITS MESSAGE ENDS
encoding_cases=$(cat <<'ENCODINGS'
bom-utf8|en_US.CP1252|text bom-utf8.txt|0|
bom-utf16le|en_US.CP1252|text bom-utf16le.txt|0|
bom-utf16be|zh_CN.GBK|text bom-utf16be.txt --encoding GBK|0|
gbk-on-gbk|zh_CN.GBK|text gbk.txt|3|(it reads as GBK or windows-1252: try --encoding GBK)
gbk-on-western|en_US.CP1252|text gbk.txt|3|(it reads as windows-1252 or GBK: try --encoding windows-1252)
creme-on-gbk|zh_CN.GBK|print creme.txt|3|(it reads as GBK or windows-1252: try --encoding GBK); nor is it a picture the toolkit reads
creme-on-western|en_US.CP1252|text creme.txt|3|(it reads as windows-1252 or GBK: try --encoding windows-1252)
cafe-on-gbk|zh_CN.GBK|text cafe.txt|3|(it reads as windows-1252: try --encoding windows-1252)
ansi-on-gbk|zh_CN.GBK|text --encoding ANSI gbk.txt|0|
ansi-on-western|en_US.CP1252|print creme.txt --encoding ansi|0|
ENCODINGS
)
while IFS='|' read -r name locale args want_status want_end; do
  LOCPATH=$locales LC_ALL=$locale checkCase "$name" "$args"
  said=$(tr -d '\r\n' <"windows/$name.err")
  if [ "$(cat "windows/$name.status")" != "$want_status" ] || [[ $said != *"$want_end" ]]; then
    fail "$name: status $(cat "windows/$name.status"), said '$said'; wanted $want_status and a message ending '$want_end'"
  fi
done <<<"$encoding_cases"
if LOCPATH=$locales LC_ALL=zh_CN.GBK windowsTool text --help | tr -d '\r' | tr '\n' ' ' | tr -s ' ' |
  grep -qF "or ANSI, this system's own (here GBK)"; then
  echo "ok: the help names the encodings, ANSI GBK on code page 936"
else
  fail "the help does not name ANSI as GBK on code page 936"
fi
echo "== the encodings: $((SECONDS - began)) s"
# The tool's version resource, as Windows shows it in the file's properties.
version=$(sed -n 's/^project(velkora-9 VERSION \([0-9.]*\).*/\1/p' "$source_dir/CMakeLists.txt")
resource=$(strings -el -n 3 "$tool_dir/velkora-print.exe")
if grep -qxF 'velkora-print, the velkora-9 receipt printer tool' <<<"$resource" &&
  grep -qxF 'velkora-print.exe' <<<"$resource" && grep -qxF "$version" <<<"$resource"; then
  echo "ok: velkora-print.exe has a version resource, version $version"
else
  fail "velkora-print.exe has no version resource of version $version"
fi
# On a console (Wine gives a program one on a terminal: a pty here, through script) the
# text goes by its characters, a job's text and a message naming a file alike; through
# a pipe, preview --text stays UTF-8.
printf '维尔科拉商店\n' >shop.txt
"$linux_tool" text shop.txt --to linux/shop.bin
timeout 120 script -qec "wine 'C:\\velkora print\\velkora-print.exe' preview --text linux/shop.bin; \
wine 'C:\\velkora print\\velkora-print.exe' text 不存在.txt" /dev/null >console.out || true
if grep -q '维尔科拉商店' console.out && grep -q 'velkora-print: cannot read 不存在.txt' console.out &&
  windowsTool preview --text linux/shop.bin | tr -d '\r' | cmp -s - shop.txt; then
  echo "ok: the console shows the job's text and the message's file name; a pipe takes UTF-8"
else
  fail "the console showed '$(tr -d '\r' <console.out | head -c 300)'"
fi

began=$SECONDS
startRecorder "$work/recorded.bin" "$work/recorder.port"
windowsTool text plain.txt --to "tcp://127.0.0.1:$(cat "$work/recorder.port")" ||
  fail "tcp: the tool's status was $?"
if waitForFile "$work/recorded.bin" 60 && cmp -s linux/plain.bin "$work/recorded.bin"; then
  echo "ok: a job sent over TCP arrived byte for byte"
else
  fail "tcp: the recording server did not get the job whole"
fi

# The pause gate, which a preloaded library could not give a Windows program: refused
# once, the tool waits at the gate before its second attempt until the printer is up;
# the job arrives whole, once.
mkdir gate
mkfifo gate/pause gate/go
exec {gate_pause}<>gate/pause {gate_go}<>gate/go
gated_port=$(freeLoopbackPort)
VELKORA_PAUSE_GATE=$(winepath -w "$work/gate") windowsTool text plain.txt --retries 1 \
  --to "tcp://127.0.0.1:$gated_port" 2>gated.err &
gated=$!
paused=no
if read -r -N 1 -t 120 -u "$gate_pause" _ && startRecorder "$work/gated.bin" "$work/gated.port" "$gated_port"; then
  paused=yes
fi
printf '\1' >&"$gate_go"
set +e
wait "$gated"
gated_status=$?
set -e
if [ "$paused" = yes ] && [ "$gated_status" = 0 ] && waitForFile "$work/gated.bin" 60 &&
  cmp -s linux/plain.bin "$work/gated.bin"; then
  echo "ok: VELKORA_PAUSE_GATE held the tool between two connection attempts; the job arrived whole"
else
  fail "pause gate: paused $paused, status $gated_status, said '$(tr -d '\r' <gated.err)'"
fi
exec {gate_pause}>&- {gate_go}>&-

# A printer of tool-test/stoppingPrinter.py, MODE BYTES [BEGAN]; its port in PORT_FILE
# once it listens, its process id in $stopping_printer.
startStoppingPrinter() {
  local port_file=$1
  shift
  python3 "$here/tool-test/stoppingPrinter.py" "$@" >"$port_file.part" &
  stopping_printer=$!
  wine_test_pids+=($stopping_printer)
  waitForPort "$port_file" "$stopping_printer" "the printer that stops"
}

# A printer that resets the connection in the middle of the job: the reset in words.
startStoppingPrinter resetting.port reset 100000
python3 -c 'print(("x" * 1000 + "\n") * 10000, end="")' >long-job.txt
set +e
windowsTool text long-job.txt --max-length 5000 --to "tcp://127.0.0.1:$(cat resetting.port)" 2>reset.err
reset_status=$?
set -e
if [ "$reset_status" = 5 ] && grep -qE "^velkora-print: the connection to 127\.0\.0\.1:[0-9]+ broke: the other end reset the connection; delivered " <(tr -d '\r' <reset.err); then
  echo "ok: a reset in the middle of a job, in words (status 5): $(tr -d '\r' <reset.err)"
else
  fail "a reset mid-job: status $reset_status, said '$(tr -d '\r' <reset.err)'"
fi

printer_port=$(freeLoopbackPort)
page_port=$(freeLoopbackPort)
windowsTool serve --listen "127.0.0.1:$printer_port" --web "127.0.0.1:$page_port" --dir 'C:\work\served' \
  --ready-file 'C:\work\ready.txt' 2>"$work/serve.log" &
server=$!
wine_test_pids+=($server)
if waitForFile "$work/ready.txt" 120; then
  "$linux_tool" send linux/mixed.bin --to "tcp://127.0.0.1:$printer_port" || fail "serve: the Linux tool's send failed"
  if waitForFile "$work/served/000001.png" 120 && cmp -s linux/mixed.bin "$work/served/000001.bin"; then
    echo "ok: serve under Wine saved the Linux tool's job byte for byte and drew it"
  else
    fail "serve: the job was not saved whole: $(tail -n 5 "$work/serve.log")"
  fi
  if python3 -c 'import sys, urllib.request; page = urllib.request.urlopen(sys.argv[1], timeout=60).read(); sys.exit(0 if b"000001" in page and b"C:\\work\\served" in page else 1)' \
    "http://127.0.0.1:$page_port/"; then
    echo "ok: serve's --web page lists the job, from C:\\work\\served"
  else
    fail "serve: the --web page did not list the job"
  fi
else
  fail "serve did not start under Wine: $(tail -n 5 "$work/serve.log")"
fi
kill "$server" 2>/dev/null || true
echo "== TCP: $((SECONDS - began)) s"

# COM1 is one end of a pty pair (wine-machinery.sh), never a port of the machine's own.
began=$SECONDS
python3 -c 'import sys; sys.stdout.buffer.write(bytes(range(256)))' >all-bytes.bin
wineComOnPty
timeout 60 head -c 256 "$COM1_PEER" >com1.bin &
reader=$!
wine_test_pids+=($reader)
windowsTool send --raw all-bytes.bin --to 'serial:COM1?baud=115200&flow=none' || fail "COM1: send's status was $?"
wait "$reader" || true
if cmp -s all-bytes.bin com1.bin; then
  echo "ok: the 256 byte values arrived on COM1's other end byte for byte"
else
  fail "COM1: $(wc -c <com1.bin) bytes arrived, not the 256 sent"
fi

# XON/XOFF (tool-test/xoffReader.py): the printer's end takes COM1 and the kernel tells
# it when the tool's end of the line stops at XOFF, which it does only when the tool has
# turned XON/XOFF on. Held, the tool gets no byte more onto the line and ends after
# --write-timeout with the count it delivered; let go with XON, the job goes on and
# arrives whole. The reader records all the tool wrote once the tool has ended.
python3 -c 'import sys; sys.stdout.buffer.write(bytes(range(256)) * 1024)' >xoff-job.bin
xoffSend() {
  local mode=$1 write_timeout=$2
  rm -f xoff.ready xoff.ended
  python3 "$here/tool-test/xoffReader.py" "$mode" "$COM1_LINK" xoff-job.bin "xoff-$mode.bin" xoff.ready xoff.ended \
    >"xoff-$mode.txt" &
  xoff_reader=$!
  wine_test_pids+=($xoff_reader)
  waitForFile xoff.ready 60 || fail "COM1 with XON/XOFF: the reader did not start: $(cat "xoff-$mode.txt")"
  set +e
  windowsTool send --raw xoff-job.bin --to 'serial:COM1?baud=115200&flow=xonxoff' --write-timeout "$write_timeout" \
    --max-length 1000 2>"xoff-$mode.err"
  xoff_status=$?
  set -e
  touch xoff.ended
}
xoffSend resume 20
if [ "$xoff_status" = 0 ] && wait "$xoff_reader"; then
  echo "ok: XOFF stopped the line and XON let the job go on whole: $(cat xoff-resume.txt)"
else
  fail "COM1 with XON/XOFF let go: send's status was $xoff_status, $(tr -d '\r' <xoff-resume.err) $(cat xoff-resume.txt)"
fi
xoffSend hold 2
delivered=$(tr -d '\r' <xoff-hold.err | sed -n 's/.*took no data for 2000 ms; delivered \([0-9]*\) of 262144 bytes.*/\1/p')
if wait "$xoff_reader" && [ "$xoff_status" = 5 ] && [ -n "$delivered" ] && [ "$delivered" -le "$(wc -c <xoff-hold.bin)" ]; then
  echo "ok: held by XOFF, the job stopped and timed out with its count: $(tr -d '\r' <xoff-hold.err); $(cat xoff-hold.txt)"
else
  fail "COM1 held by XOFF: send's status was $xoff_status, $(tr -d '\r' <xoff-hold.err) $(cat xoff-hold.txt)"
fi

# Nobody reads: the line's buffers fill and the write times out with the count.
head -c 4194304 /dev/zero >large.bin
set +e
windowsTool send --raw large.bin --to 'serial:COM1?baud=115200' --write-timeout 2 2>com1-timeout.err
unread=$?
set -e
if [ "$unread" = 5 ] && grep -q "delivered" com1-timeout.err; then
  echo "ok: a write nobody reads fails after --write-timeout (status 5): $(tr -d '\r' <com1-timeout.err)"
else
  fail "COM1 unread: status $unread, said '$(tr -d '\r' <com1-timeout.err)'"
fi

echo "== COM1: $((SECONDS - began)) s"

# Ctrl+C: Wine takes a SIGINT, as a terminal sends it for Ctrl+C, for the console's
# CTRL_C_EVENT. During a job nobody reads it ends with the delivered count; while the
# job waits for more input on a pipe, it ends with no job file left.
began=$SECONDS
# The tool's process in this test's prefix only: another Wine test may run the same
# command at the same time.
ctrlC() {
  local pattern=$1 pid="" candidate tries
  for tries in $(seq 1 300); do
    for candidate in $(pgrep -f "^C:.velkora print.velkora-print\.exe $pattern"); do
      if tr '\0' '\n' <"/proc/$candidate/environ" 2>/dev/null | grep -qxF "WINEPREFIX=$WINEPREFIX"; then
        pid=$candidate
        break
      fi
    done
    [ -z "$pid" ] || break
    sleep 0.1
  done
  [ -n "$pid" ] || return 1
  kill -INT "$pid"
}
# A printer that takes the job's first bytes and then reads no more, its connection open.
startStoppingPrinter stalling.port stall 100 stalling.began
stalling=$stopping_printer
# long-job.txt, above, is far more than the sockets' buffers hold.
windowsTool text long-job.txt --to "tcp://127.0.0.1:$(cat stalling.port)" --max-length 5000 --write-timeout 5 \
  2>ctrl-c-job.err &
job=$!
waitForFile stalling.began 120 || true
ctrlC "text long-job.txt" || fail "Ctrl+C: the job's process was not found"
set +e
wait "$job"
stopped=$?
set -e
kill "$stalling" 2>/dev/null || true
if [ "$stopped" = 130 ] &&
  grep -qE '^velkora-print: stopped by SIGINT; .*delivered [0-9]+ of [0-9]+ chunks .*, the rest not sent$' \
    <(tr -d '\r' <ctrl-c-job.err); then
  echo "ok: Ctrl+C ends a network job with the count (status 130): $(tr -d '\r' <ctrl-c-job.err)"
else
  fail "Ctrl+C during a job: status $stopped, said '$(tr -d '\r' <ctrl-c-job.err)'"
fi

mkfifo waiting-input
exec {held}<>waiting-input
echo "a first line" >&"$held"
# Standard input a pipe, as a Windows shell gives it; the FIFO behind it stays open.
windowsTool text - --to windows/ctrl-c-waiting.bin < <(cat waiting-input) 2>ctrl-c-waiting.err &
job=$!
# The job file is under way once its temporary file is there.
until [ -n "$(find windows -name 'ctrl-c-waiting.bin.*')" ] || ! kill -0 "$job" 2>/dev/null; do
  sleep 0.1
done
ctrlC "text -" || fail "Ctrl+C: the waiting job's process was not found"
set +e
wait "$job"
stopped=$?
set -e
exec {held}>&-
if [ "$stopped" = 130 ] && [ "$(tr -d '\r' <ctrl-c-waiting.err)" = "velkora-print: stopped by SIGINT" ] &&
  [ -z "$(find windows -name 'ctrl-c-waiting*')" ]; then
  echo "ok: Ctrl+C ends a job waiting for its input (status 130), no job file left"
else
  fail "Ctrl+C while waiting for input: status $stopped, said '$(tr -d '\r' <ctrl-c-waiting.err)'"
fi
echo "== Ctrl+C: $((SECONDS - began)) s"

# The spooler: a CUPS raw queue that Wine lists as a Windows printer.
began=$SECONDS
wineCupsQueue velkora-wine
windowsTool --list-printers | tr -d '\r' | grep -qx 'velkora-wine' || fail "--list-printers did not list velkora-wine"
windowsTool send linux/mixed.bin --to printer:velkora-wine || fail "printer: send's status was $?"
if waitForFile "$QUEUE_JOB" 120 && cmp -s linux/mixed.bin "$QUEUE_JOB"; then
  echo "ok: a job through the Windows spooler arrived byte for byte"
else
  fail "printer: the queue's device did not get the job whole"
fi
set +e
windowsTool send linux/mixed.bin --to printer:no-such-queue 2>missing-queue.err
missing=$?
set -e
if [ "$missing" = 5 ]; then
  echo "ok: a missing queue is refused (status 5): $(tr -d '\r' <missing-queue.err)"
else
  fail "printer: a missing queue gave status $missing: $(tr -d '\r' <missing-queue.err)"
fi
# A receipt with blank lines: each is an empty chunk, which the spooler is not asked to
# write; the queue's device gets the job the Linux tool makes.
printf 'Total 12.00\n\n\nThank you\n\n' >blank-lines.txt
"$linux_tool" text blank-lines.txt --to linux/blank-lines.bin
startRecorder "$WINE_TEST_DIR/cups/blank-lines.bin" "$WINE_TEST_DIR/cups/blank-lines.port"
lpadmin -p velkora-wine-text -E -v "socket://127.0.0.1:$(cat "$WINE_TEST_DIR/cups/blank-lines.port")"
wineserver -k
wineserver -w
windowsTool text blank-lines.txt --to printer:velkora-wine-text || fail "printer: a text with blank lines gave status $?"
if waitForFile "$WINE_TEST_DIR/cups/blank-lines.bin" 120 && cmp -s linux/blank-lines.bin "$WINE_TEST_DIR/cups/blank-lines.bin"; then
  echo "ok: a text with blank lines through the Windows spooler arrived as the Linux tool makes it"
else
  fail "printer: the queue's device did not get the text with blank lines as the Linux tool makes it"
fi
echo "== the spooler: $((SECONDS - began)) s"
exit $status
