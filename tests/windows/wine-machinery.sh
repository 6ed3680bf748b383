# Sourced by the Wine tests: a throwaway 32-bit Wine prefix, COM1 on a pseudo-terminal,
# and a throwaway CUPS scheduler whose raw queue Wine lists as a Windows printer. Nothing
# here touches the machine's own serial ports or printers: COM1 is one end of a pty pair,
# the queue's device is a recording server on 127.0.0.1, and everything started is ended
# (by its process id) and removed when the sourcing script exits. Wine still maps the
# machine's own serial devices to the next free COM numbers, so a test uses COM1 only.
#
#   wineFreshPrefix                 WINEPREFIX set to a new prefix under a new WINE_TEST_DIR,
#                                   on Wine's null display driver
#   wineComOnPty                    COM1 -> a pty through the link $COM1_LINK, which Wine
#                                   follows each time COM1 is opened; its other end is
#                                   $COM1_PEER
#   wineCupsQueue QUEUE             a raw queue QUEUE on a scheduler at $CUPS_SERVER, whose
#                                   device writes each job to $QUEUE_JOB once it is whole
#   waitForFile PATH SECONDS        waits until PATH exists; fails after SECONDS
#   waitForPort PORT_FILE PID WHAT  waits for the port a server PID prints (below)
#   timed WHAT COMMAND...           runs COMMAND between two lines naming WHAT, the
#                                   second with the seconds it took

wine_test_pids=()

wineTestCleanUp() {
  local status=$? pid
  [ -z "${WINEPREFIX:-}" ] || wineserver -k 2>/dev/null || true
  for pid in "${wine_test_pids[@]}"; do
    kill "$pid" 2>/dev/null || true
  done
  for pid in "${wine_test_pids[@]}"; do
    wait "$pid" 2>/dev/null || true
  done
  if [ $status -ne 0 ] && [ -f "${WINE_TEST_DIR:-}/cups/log/error_log" ]; then
    echo "the scheduler's log, last lines:" >&2
    tail -n 20 "$WINE_TEST_DIR/cups/log/error_log" >&2
  fi
  [ -z "${WINE_TEST_DIR:-}" ] || rm -rf "$WINE_TEST_DIR"
  exit $status
}

timed() {
  local what=$1 began=$SECONDS
  shift
  echo "== $what"
  "$@"
  echo "== $what: $((SECONDS - began)) s"
}

waitForFile() {
  local path=$1 limit=$2 began=$SECONDS
  until [ -e "$path" ]; do
    if [ $((SECONDS - began)) -ge "$limit" ]; then
      echo "$path did not appear within $limit s" >&2
      return 1
    fi
    sleep 0.2
  done
}

wineFreshPrefix() {
  WINE_TEST_DIR=$(mktemp -d /tmp/velkora-9-wine.XXXXXX)
  export WINEPREFIX="$WINE_TEST_DIR/prefix" WINEARCH=win32 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  trap wineTestCleanUp EXIT
  wineboot --init
  # No X display here: Wine's null driver lets a program make its windows all the same.
  wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f >/dev/null
  wineserver -k
  wineserver -w
}

# Wine lays out dosdevices/com1 anew from HKLM\Software\Wine\Ports each time it starts
# (a link made by hand would be replaced), so the mapping goes into the registry and
# Wine is restarted to take it.
wineComOnPty() {
  local ports="$WINE_TEST_DIR/ports"
  mkdir -p "$ports"
  socat pty,raw,echo=0,link="$ports/com1" pty,raw,echo=0,link="$ports/peer" &
  wine_test_pids+=($!)
  waitForFile "$ports/com1" 30
  waitForFile "$ports/peer" 30
  wine reg add 'HKLM\Software\Wine\Ports' /v COM1 /d "$ports/com1" /f >/dev/null
  wineserver -k
  wineserver -w
  COM1_LINK="$ports/com1"
  COM1_PEER="$ports/peer"
}

# Listening before it prints its port, so the port is the readiness signal. One job, at
# most 16 MiB, within two minutes; then it stops by itself. On PORT when given, else on
# a free one.
startRecorder() {
  local job=$1 port_file=$2 port=${3:-0}
  python3 - "$job" "$port" >"$port_file.part" <<'EOF' &
import os, socket, sys
job = sys.argv[1]
server = socket.socket()
server.bind(("127.0.0.1", int(sys.argv[2])))
server.listen(1)
server.settimeout(120)
print(server.getsockname()[1], flush=True)
peer, _ = server.accept()
peer.settimeout(120)
data = bytearray()
while len(data) <= 16 << 20:
    chunk = peer.recv(65536)
    if not chunk:
        break
    data += chunk
with open(job + ".part", "wb") as out:
    out.write(data)
os.rename(job + ".part", job)
EOF
  wine_test_pids+=($!)
  waitForPort "$port_file" $! "the recording server"
}

# A server started with its output to PORT_FILE.part prints its port once it listens:
# PORT_FILE is then renamed into place, whole. Fails when PID ends first or after 30 s.
waitForPort() {
  local port_file=$1 pid=$2 what=$3 began=$SECONDS
  until [ -s "$port_file.part" ]; do
    if ! kill -0 "$pid" 2>/dev/null || [ $((SECONDS - began)) -ge 30 ]; then
      echo "$what did not start" >&2
      return 1
    fi
    sleep 0.1
  done
  mv "$port_file.part" "$port_file"
}

freeLoopbackPort() {
  python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

# The scheduler as tests/cups/ runs one: its own folder, loopback only, no authentication.
# Wine's 32-bit side reads the queues through libcups2:i386 from CUPS_SERVER.
wineCupsQueue() {
  local queue=$1 cups="$WINE_TEST_DIR/cups" port began
  mkdir -p "$cups/log" "$cups/spool/tmp" "$cups/cache" "$cups/state" "$cups/ppd"
  chmod -R a+rwX "$cups"
  chmod a+rx "$WINE_TEST_DIR"
  port=$(freeLoopbackPort)
  cat >"$cups/cupsd.conf" <<EOF
Listen 127.0.0.1:$port
LogLevel debug
Browsing No
WebInterface No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow from 127.0.0.1
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
EOF
  cat >"$cups/cups-files.conf" <<EOF
ServerRoot $cups
ServerBin /usr/lib/cups
CacheDir $cups/cache
StateDir $cups/state
RequestRoot $cups/spool
TempDir $cups/spool/tmp
ErrorLog $cups/log/error_log
AccessLog $cups/log/access_log
PageLog $cups/log/page_log
Printcap $cups/printcap
User lp
Group lp
SystemGroup root
FileDevice No
EOF
  /usr/sbin/cupsd -f -c "$cups/cupsd.conf" -s "$cups/cups-files.conf" &
  wine_test_pids+=($!)
  export CUPS_SERVER="127.0.0.1:$port"
  began=$SECONDS
  until lpstat -r 2>/dev/null | grep -q '^scheduler is running'; do
    [ $((SECONDS - began)) -lt 30 ] || { echo "cupsd did not answer on $CUPS_SERVER" >&2; return 1; }
    sleep 0.2
  done
  QUEUE_JOB="$cups/job.bin"
  startRecorder "$QUEUE_JOB" "$cups/recorder.port"
  lpadmin -p "$queue" -E -v "socket://127.0.0.1:$(cat "$cups/recorder.port")"
  # Wine reads the printers when it starts.
  wineserver -k
  wineserver -w
}
