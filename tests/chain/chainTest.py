#!/usr/bin/env python3
"""A chain of shops over a network of its own: each shop a network namespace holding its
velkora-printer-app and a velkora-print serve as its printer, the centre a namespace with a
throwaway cupsd and one IPP Everywhere queue a shop. Each shop's line runs through a
vde_switch hub and a wirefilter (delay, jitter, loss) onto the network's bridge; nftables
cuts a line. Jobs (pictures, receipts, PDF, each marked with its number) go in with lp at
the centre while the faults happen; then every job must have arrived at its shop exactly
once, byte for byte, in the order the centre sent it there, and none wait at the centre.

The centre reaches each shop over ipps with certificates of the chain's own CA
(chain-pki.sh), which it trusts with trust on first use off; each shop takes jobs from
another machine only as the user "centre" with its own secret, which the centre's queue
carries. Before the jobs go: a stranger's job (the centre's namespace without the secret, or
with a wrong one) is refused and plain ipp refused; a shop whose certificate the chain CA
did not sign is refused by the centre, its job waiting, until it serves the right one.

Faults (--faults, a comma-separated list, each on a shop of its own):
  kill     the shop's application killed (SIGKILL) while its printer receives a job, and
           started again
  cut      the shop's line cut (both ways) for --cut-seconds while it prints, and restored
  reboot   the shop's application and printer stopped and started again, state kept
  repeat   the centre's connection to the shop broken in the moment after the shop took a
           job, before its answer reached the centre: the centre sends the job again, and
           the shop must answer with the job it has rather than print it twice

Everything it sets up (namespaces, bridges, taps, nft tables, processes) it tears down,
also when a run fails or is stopped. Needs root and network namespaces: exits 77
(skipped), saying why, without them. Traffic stays inside its namespaces and loopback."""

import argparse
import grp
import http.client
import os
import pwd
import re
import shutil
import signal
import socket
import struct
import subprocess
import sys
import tempfile
import threading
import time
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "printer-app"))
from printerAppTest import (DRIVER, HUNG_SECONDS, PRINT_JOB, TAG_KEYWORD, TAG_MIME, check, cupsd_folders,  # noqa: E402
                            fail, give_back_repaired_ppd, ipp_request, job_identity, marked_png, print_reference,
                            read, run_tool, wait_until, write_pdf)

SKIPPED = 77
PKI = os.path.join(os.path.dirname(os.path.abspath(__file__)), "chain-pki.sh")
# The user the centre's queues print as; each shop has its own secret for it.
CENTRE_USER = "centre"
IPP_PORT = 8631
PRINTER_PORT = 9100
CENTRE_ADDRESS = "10.77.0.1"
# The centre retries a job whose sending failed every JOB_RETRY_INTERVAL seconds, up to
# JOB_RETRY_LIMIT times: enough that no outage of a run aborts a job.
JOB_RETRY_INTERVAL = 2
JOB_RETRY_LIMIT = 1000
FAULTS = ("kill", "cut", "reboot", "repeat")
# The picture the kill fault waits for, and its rows: 7.5 m of paper, a second or so of
# printing.
TALL_NAME, TALL_ROWS = "tall.png", 60000

# How long the repeat fault holds the shop's answers on their way to the centre: long
# enough for the test to see the job made and break the centre's connection before the
# answer is there (40 times the line's round trip), short enough that the TCP and TLS
# handshakes and the 401 before CUPS's backend sends its secret, each held as long, do
# not stretch the run (a 4 s hold took a run of 150 jobs from 117 s to 264 s).
REPEAT_HOLD_MS = 2000
GET_JOBS = 0x000A
# A job-state attribute of a job made and waiting for its document, as IPP encodes it.
JOB_STATE_PENDING_HELD = struct.pack(">BH", 0x23, 9) + b"job-state" + struct.pack(">Hi", 4, 4)


class LocalConnection(http.client.HTTPConnection):
    """HTTP over an application's local socket."""

    def __init__(self, path):
        super().__init__("localhost", timeout=HUNG_SECONDS)
        self.socket_path = path

    def connect(self):
        self.sock = socket.socket(socket.AF_UNIX)
        self.sock.settimeout(self.timeout)
        self.sock.connect(self.socket_path)


def shop_address(number):
    return "10.77.%d.%d" % (1 + number // 250, 1 + number % 250)


def tool_lacking():
    """Why the chain cannot be made here, or None."""
    if os.geteuid() != 0:
        return "the chain needs root (network namespaces, taps, nftables)"
    for tool in ("ip", "nft", "vde_switch", "wirefilter", "ping", "ss", "lpadmin", "lp", "lpstat", "cupsenable",
                 "openssl", "curl"):
        if not shutil.which(tool):
            return "the chain needs %s (scripts/install-deps.sh installs it)" % tool
    probe = "vkcprobe%d" % os.getpid()
    made = subprocess.run(["ip", "netns", "add", probe], capture_output=True, text=True)
    if made.returncode != 0:
        return "cannot make a network namespace: " + made.stderr.strip()
    subprocess.run(["ip", "netns", "del", probe], capture_output=True)
    return None


def run(arguments, what=None, stdin=None):
    # The tools' words are read (lpstat's, lp's): in their own language.
    done = subprocess.run(arguments, capture_output=True, text=True, timeout=HUNG_SECONDS, input=stdin,
                          env=dict(os.environ, LC_ALL="C"))
    if done.returncode != 0:
        fail("%s: status %d: %s" % (what or " ".join(arguments), done.returncode, done.stderr.strip()))
    return done.stdout


class Pki:
    """The chain's CA and, for each shop, its certificate (for its address) and the secret
    of the centre's user; a second CA of no one's, for a certificate the centre must refuse."""

    def __init__(self, folder):
        self.folder = folder
        self.ca = os.path.join(folder, "ca")
        self.pki("ca", self.ca)

    def pki(self, *arguments):
        return run([PKI] + list(arguments), "chain-pki.sh " + arguments[0]).strip()

    def ca_certificate(self):
        return os.path.join(self.ca, "ca.crt")

    def shop(self, number):
        """(credentials folder, tls name, users file, secret) of a shop."""
        name = shop_address(number)
        folder = os.path.join(self.folder, "shop%d" % number)
        self.pki("shop", self.ca, name, folder)
        users = os.path.join(folder, "print-users")
        return folder, name, users, self.pki("secret", CENTRE_USER, users)

    def stranger_signed(self, number):
        """The credentials folder of a certificate for the shop's address signed by a CA of
        no one's, the same in all but its signer."""
        stranger = os.path.join(self.folder, "stranger-ca")
        if not os.path.isdir(stranger):
            self.pki("ca", stranger)
        folder = os.path.join(self.folder, "shop%d-stranger" % number)
        self.pki("shop", stranger, shop_address(number), folder)
        return folder


class Network:
    """The namespaces and their links. Every process started in a namespace is ended, and
    every namespace deleted (with its devices and nft tables), by tear_down."""

    def __init__(self, folder, shops, delay, jitter, loss):
        self.folder = folder
        self.prefix = "vkc%d" % os.getpid()
        self.namespaces = []
        self.centre = self.namespace("c")
        self.hub = self.namespace("n")
        self.shops = [self.namespace("s%d" % number) for number in range(shops)]
        self.delay, self.jitter, self.loss = delay, jitter, loss
        self.filters = []

    def namespace(self, role):
        return "%s%s" % (self.prefix, role)

    def inside(self, namespace, *arguments):
        return ["ip", "netns", "exec", namespace] + list(arguments)

    def ip(self, namespace, *arguments):
        run(["ip", "-n", namespace] + list(arguments))

    def make(self):
        for namespace in [self.centre, self.hub] + self.shops:
            run(["ip", "netns", "add", namespace])
            self.namespaces.append(namespace)
            self.ip(namespace, "link", "set", "lo", "up")
        self.ip(self.hub, "link", "add", "br0", "type", "bridge")
        self.ip(self.hub, "link", "set", "br0", "up")
        self.ip(self.hub, "link", "add", "c", "type", "veth", "peer", "name", "eth0", "netns", self.centre)
        self.ip(self.hub, "link", "set", "c", "master", "br0", "up")
        self.ip(self.centre, "addr", "add", CENTRE_ADDRESS + "/16", "dev", "eth0")
        self.ip(self.centre, "link", "set", "eth0", "up")
        for number, shop in enumerate(self.shops):
            self.link_shop(number, shop)
        # Static neighbours: a lost ARP packet on a lossy line would otherwise stall a
        # connection for a second or more.
        centre_mac = self.mac(self.centre)
        for number, shop in enumerate(self.shops):
            self.ip(self.centre, "neigh", "replace", shop_address(number), "lladdr", self.mac(shop), "dev", "eth0",
                    "nud", "permanent")
            self.ip(shop, "neigh", "replace", CENTRE_ADDRESS, "lladdr", centre_mac, "dev", "eth0", "nud", "permanent")

    def link_shop(self, number, shop):
        """The shop's veth on a bridge of its own with one tap; a vde_switch hub on that tap;
        a wirefilter between the hub and a second tap on the network's bridge."""
        veth, bridge, near, far = "s%d" % number, "b%d" % number, "ta%d" % number, "tb%d" % number
        self.ip(self.hub, "link", "add", veth, "type", "veth", "peer", "name", "eth0", "netns", shop)
        self.ip(self.hub, "link", "add", bridge, "type", "bridge")
        for tap in (near, far):
            self.ip(self.hub, "tuntap", "add", tap, "mode", "tap")
        self.ip(self.hub, "link", "set", veth, "master", bridge, "up")
        self.ip(self.hub, "link", "set", near, "master", bridge, "up")
        self.ip(self.hub, "link", "set", far, "master", "br0", "up")
        self.ip(self.hub, "link", "set", bridge, "up")
        self.ip(shop, "addr", "add", shop_address(number) + "/16", "dev", "eth0")
        self.ip(shop, "link", "set", "eth0", "up")
        switch = os.path.join(self.folder, "vde%d" % number)
        run(self.inside(self.hub, "vde_switch", "--daemon", "--hub", "--tap", near, "--sock", switch, "--pidfile",
                        switch + ".pid"), "vde_switch of shop %d" % number)
        wait_until(lambda: os.path.exists(os.path.join(switch, "ctl")), "the vde_switch of shop %d" % number)
        # wirefilter reads commands on its standard input and ends at its end: the pipe
        # stays open while the run lasts (never dpipe, which damages packets).
        log = open(os.path.join(self.folder, "wirefilter%d.log" % number), "w")
        command = ["wirefilter", "-v", "%s:tap://%s" % (switch, far), "-d", "%d+%d" % (self.delay, self.jitter)]
        if self.loss > 0:
            command += ["-l", "%g" % self.loss]
        self.filters.append(subprocess.Popen(self.inside(self.hub, *command), stdin=subprocess.PIPE,
                                             stdout=log, stderr=log, start_new_session=True))
        log.close()

    def mac(self, namespace):
        found = re.search(r"link/ether ([0-9a-f:]{17})", run(["ip", "-n", namespace, "link", "show", "eth0"]))
        check(found is not None, "no MAC address on eth0 in " + namespace)
        return found.group(1)

    def round_trip(self, number, count=20):
        """ms: the median, the slowest of count pings from the centre to the shop; None when
        none came back (its line cut)."""
        # A ping lost on the lossy line makes ping's status 1: the times are what counts.
        said = subprocess.run(self.inside(self.centre, "ping", "-n", "-c", str(count), "-i", "0.05", "-W", "2",
                                          shop_address(number)), capture_output=True, text=True,
                              timeout=HUNG_SECONDS).stdout
        times = sorted(float(found) for found in re.findall(r"time=([0-9.]+) ms", said))
        return (times[len(times) // 2], times[-1]) if times else None

    def cut(self, number):
        """Every packet in and out of the shop's line dropped; its loopback goes on."""
        run(self.inside(self.shops[number], "nft", "-f", "-"), "nft cut", stdin=(
            "table inet cut {\n"
            "  chain in { type filter hook input priority 0; iifname != \"lo\" drop; }\n"
            "  chain out { type filter hook output priority 0; oifname != \"lo\" drop; }\n"
            "}\n"))

    def restore(self, number):
        run(self.inside(self.shops[number], "nft", "delete", "table", "inet", "cut"), "nft restore")

    def break_centre_connections(self, number):
        """The centre's connections to the shop's IPP port end at once, as when a line goes
        down for longer than TCP waits."""
        run(self.inside(self.centre, "ss", "-K", "dst", shop_address(number), "dport", "=", str(IPP_PORT)), "ss -K")

    def listens(self, namespace, port):
        said = run(self.inside(namespace, "ss", "-Hltn", "sport", "=", ":%d" % port), "ss -ltn")
        return bool(said.strip())

    def tear_down(self):
        for process in self.filters:
            process.kill()
            process.wait()
        for namespace in reversed(self.namespaces):
            # What runs in a namespace of this run was started by it.
            listed = subprocess.run(["ip", "netns", "pids", namespace], capture_output=True, text=True).stdout
            for pid in (int(value) for value in listed.split()):
                try:
                    os.kill(pid, signal.SIGKILL)
                except ProcessLookupError:
                    pass
            subprocess.run(["ip", "netns", "del", namespace], capture_output=True)
        self.namespaces = []


class Shop:
    """A shop: its printer application on the shop's address and a velkora-print serve on
    the shop's loopback as its printer."""

    def __init__(self, tools, network, number, folder, pki=None):
        self.tools, self.network, self.number = tools, network, number
        self.namespace = network.shops[number]
        self.home = os.path.join(folder, "home")
        self.received = os.path.join(folder, "received")
        os.makedirs(self.home)
        self.app = self.printer = None
        # Its certificate and the centre's secret; without a Pki, plain ipp open to all.
        self.credentials = self.tls_name = self.users = self.secret = None
        if pki:
            self.credentials, self.tls_name, self.users, self.secret = pki.shop(number)

    def tls_options(self):
        if not self.credentials:
            return []
        return ["-o", "tls-credentials=" + self.credentials, "-o", "tls-name=" + self.tls_name,
                "-o", "print-users=" + self.users]

    def start_printer(self):
        log = open(os.path.join(self.home, "serve.log"), "a")
        self.printer = subprocess.Popen(self.network.inside(self.namespace, self.tools.print, "serve", "--dir",
                                                            self.received, "--listen", "127.0.0.1:%d" % PRINTER_PORT),
                                        stdout=subprocess.DEVNULL, stderr=log)
        log.close()
        wait_until(lambda: self.printer.poll() is not None or self.network.listens(self.namespace, PRINTER_PORT),
                   "shop %d's printer to listen" % self.number)
        check(self.printer.poll() is None, "shop %d's printer ended at start" % self.number)

    def start_app(self):
        errors = open(os.path.join(self.home, "stderr"), "a")
        self.app = subprocess.Popen(self.network.inside(
            self.namespace, self.tools.app, "--home", self.home, "server", "-o", "server-port=%d" % IPP_PORT,
            "-o", "listen-hostname=*", "-o", "log-file=" + os.path.join(self.home, "log"), "-o", "log-level=info",
            *self.tls_options()),
            stdout=subprocess.DEVNULL, stderr=errors)
        errors.close()
        wait_until(lambda: self.app.poll() is not None or self.network.listens(self.namespace, IPP_PORT),
                   "shop %d's application to listen" % self.number)
        check(self.app.poll() is None, "shop %d's application ended at start: %s"
              % (self.number, read(os.path.join(self.home, "stderr")).decode(errors="replace")[-2000:]))
        wait_until(lambda: os.path.exists(os.path.join(self.home, "velkora-printer-app.sock")),
                   "shop %d's application's socket" % self.number)

    def start(self):
        self.start_printer()
        self.start_app()

    def add_printer(self):
        run([self.tools.app, "--home", self.home, "add", "-d", "receipt", "-m", DRIVER, "-v",
             "socket://127.0.0.1:%d" % PRINTER_PORT], "add the printer of shop %d" % self.number)

    def uri(self):
        """The queue's device URI: ipps with the centre's user and secret where the shop
        has them (CUPS keeps the URI in printers.conf, 0600 root, and shows it without
        them)."""
        if not self.secret:
            return "ipp://%s:%d/ipp/print/receipt" % (shop_address(self.number), IPP_PORT)
        return "ipps://%s:%s@%s:%d/ipp/print/receipt" % (CENTRE_USER, self.secret, shop_address(self.number),
                                                         IPP_PORT)

    def jobs(self):
        """The whole jobs its printer received, in order, and the cut-off ones."""
        if not os.path.isdir(self.received):
            return [], []
        names = sorted(os.listdir(self.received))
        whole = [name for name in names if name.endswith(".bin") and ".partial" not in name]
        partial = [name for name in names if name.endswith(".partial.bin")]
        return whole, partial

    def command(self, *arguments):
        run([self.tools.app, "--home", self.home] + list(arguments), "velkora-printer-app " + arguments[0])

    def listed_jobs(self):
        """The application's own list of the jobs it has not finished."""
        return subprocess.run([self.tools.app, "--home", self.home, "jobs"], capture_output=True, text=True,
                              timeout=HUNG_SECONDS).stdout

    def holds_made_job(self):
        """Whether the application holds a job made with Create-Job whose document has not
        come (pending-held): Get-Jobs over its local socket, a few milliseconds where the
        `jobs` subcommand's process takes a large part of a second on a loaded machine."""
        request = ipp_request(GET_JOBS, "ipp://localhost/ipp/print/receipt",
                              [(TAG_KEYWORD, "requested-attributes", "job-state")])
        connection = LocalConnection(os.path.join(self.home, "velkora-printer-app.sock"))
        try:
            connection.request("POST", "/ipp/print/receipt", request, {"Content-Type": "application/ipp"})
            answer = connection.getresponse().read()
        finally:
            connection.close()
        return JOB_STATE_PENDING_HELD in answer

    def receiving(self):
        return os.path.isdir(self.received) and any(name.endswith(".receiving") for name in os.listdir(self.received))

    def stop_app(self, how):
        self.app.send_signal(how)
        self.app.wait(timeout=HUNG_SECONDS)

    def stop(self):
        for process in (self.app, self.printer):
            if process and process.poll() is None:
                process.terminate()
                try:
                    process.wait(timeout=HUNG_SECONDS)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()


class Centre:
    """The throwaway cupsd in the centre's namespace, its folders in root, reached by its
    tools through a local socket in root."""

    def __init__(self, tools, network, root, site_ca=None):
        files_config = cupsd_folders(root)
        self.root = root
        # What the backends read (CUPS_SERVERROOT/client.conf): a shop's certificate must
        # be for the address in its URI and signed by the site CA; none is trusted for
        # being the first seen.
        with open(os.path.join(root, "client.conf"), "w") as file:
            file.write("TrustOnFirstUse No\nValidateCerts Yes\n")
        self.socket = os.path.join(root, "cupsd.sock")
        config = os.path.join(root, "cupsd.conf")
        with open(config, "w") as file:
            file.write("Listen %s\nLogLevel debug\nMaxLogSize 0\nBrowsing No\nWebInterface No\n"
                       "DefaultAuthType None\nErrorPolicy retry-job\nJobRetryInterval %d\nJobRetryLimit %d\n"
                       "PreserveJobHistory Yes\nMaxJobs 0\n"
                       "<Location />\n  Order allow,deny\n  Allow from all\n</Location>\n"
                       "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n"
                       % (self.socket, JOB_RETRY_INTERVAL, JOB_RETRY_LIMIT))
        self.process = subprocess.Popen(network.inside(network.centre, tools.cupsd, "-f", "-c", config, "-s",
                                                       files_config),
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait_until(lambda: self.process.poll() is not None or self.answers(), "cupsd to answer")
        check(self.process.poll() is None, "cupsd ended at start (its log: %s)" % os.path.join(root, "log"))
        if site_ca:
            self.trust(site_ca)

    def trust(self, site_ca):
        """The site CA where CUPS's backends, run as lp with HOME the scheduler's TempDir,
        look for it: ~/.cups/ssl/site.crt. Made once cupsd has started, as it empties its
        TempDir at its start. The folder is lp's, so that the backend also keeps there the
        certificate it first took from each shop and refuses another one later."""
        ssl = os.path.join(self.root, "spool", "tmp", ".cups", "ssl")
        os.makedirs(ssl, mode=0o700)
        shutil.copy(site_ca, os.path.join(ssl, "site.crt"))
        uid, gid = pwd.getpwnam("lp").pw_uid, grp.getgrnam("lp").gr_gid
        for path in (os.path.dirname(ssl), ssl, os.path.join(ssl, "site.crt")):
            os.chown(path, uid, gid)

    def answers(self):
        # lpstat -r ends with status 0 either way; it says which.
        said = subprocess.run(["lpstat", "-h", self.socket, "-r"], capture_output=True, text=True,
                              env=dict(os.environ, LC_ALL="C")).stdout
        return said.strip() == "scheduler is running"

    def run(self, tool, *arguments):
        return run([tool, "-h", self.socket] + list(arguments), tool)

    def error_log(self):
        return read(os.path.join(self.root, "log", "error_log")).decode(errors="replace")

    def add_queue(self, name, uri):
        """An IPP Everywhere queue, once cupsd has made its PPD (after lpadmin returns)."""
        self.run("lpadmin", "-p", name, "-E", "-v", uri, "-m", "everywhere")
        ppd = os.path.join(self.root, "ppd", name + ".ppd")
        wait_until(lambda: os.path.exists(ppd) or "PPD creation failed" in self.error_log(),
                   "cupsd to make the PPD of " + name)
        check(os.path.exists(ppd), "cupsd made no PPD of %s" % name)
        give_back_repaired_ppd(self, name, ppd)
        check("job-uuid" in read(ppd).decode(errors="replace"),
              "the PPD of %s has no *cupsMandatory with job-uuid: the shop does not list it" % name)

    def submit(self, queue, document, *options):
        # The queue's PPD makes job-uuid mandatory, as the shop lists it: every job brings
        # its identity.
        said = self.run("lp", "-d", queue, "-t", os.path.basename(document), *job_identity(), *options, document)
        found = re.search(r"request id is %s-(\d+)" % re.escape(queue), said)
        check(found is not None, "lp said: %s" % said)
        return int(found.group(1))

    def not_completed(self, queue=None):
        return [line for line in self.run("lpstat", "-o", *([queue] if queue else [])).splitlines() if line.strip()]

    def state_reasons(self, queue):
        """The queue's printer-state-reasons and message, as lpstat -l -p shows them."""
        return self.run("lpstat", "-l", "-p", queue)

    def completed(self):
        """job id: the queue, for every job the centre shows completed."""
        said = self.run("lpstat", "-W", "completed", "-o")
        return {int(found.group(2)): found.group(1)
                for found in re.finditer(r"^(\S+)-(\d+)\s", said, re.M)}

    def stop(self):
        self.process.terminate()
        try:
            self.process.wait(timeout=HUNG_SECONDS)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()


def marked_pdf(path, number):
    """A page 72 mm x 20 mm carrying number in sixteen bars, black for a one."""
    bars = b" ".join(b"%d 14 10 20 re f" % (8 + 12 * bit) for bit in range(16) if number >> bit & 1)
    content = b"0 0 0 rg 2 2 200 4 re f " + bars
    write_pdf(path, [b"<< /Type /Catalog /Pages 2 0 R >>",
                     b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                     b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 204 57] /Contents 4 0 R >>",
                     b"<< /Length %d >>\nstream\n" % len(content) + content + b"\nendstream"])


def pdf_reference(tools, folder, number, pdf):
    """What the shop prints of a PDF: pdftoppm's grey page at 203 dpi as velkora-print
    image --center prints it."""
    page = os.path.join(folder, "%d-page" % number)
    run_tool(["pdftoppm", "-r", "203", "-gray", "-singlefile", pdf, page], "pdftoppm")
    return print_reference(tools, folder, "%d.bin" % number, "image", "--center", page + ".pgm")


def tall_png(folder):
    """A picture that takes its shop a while to print (the kill lands while it prints) and
    little time to send: grey bands 576 dots wide, compressed."""
    path = os.path.join(folder, TALL_NAME)
    rows = b"".join(b"\0" + bytes([(y // 8 * 37) % 256]) * 576 for y in range(TALL_ROWS))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    with open(path, "wb") as file:
        file.write(b"\x89PNG\r\n\x1a\n")
        file.write(chunk(b"IHDR", struct.pack(">IIBBBBB", 576, TALL_ROWS, 8, 0, 0, 0, 0)))
        file.write(chunk(b"IDAT", zlib.compress(rows, 9)))
        file.write(chunk(b"IEND", b""))
    return path


def make_jobs(tools, folder, count, shops):
    """(shop, document, lp options, expected bytes) for every job. Every job goes raw, as
    the shop takes a document by its content: the queue would make a PDF of a text and fit
    a PDF's page to its default size, and until cupsd has taken the PPD it makes (a moment
    after lpadmin returns) it would make PostScript of a picture."""
    jobs = []
    for number in range(count):
        shop = number % shops
        kind = number % 3
        if kind == 0:
            document = os.path.join(folder, "%d.txt" % number)
            with open(document, "w") as file:
                file.write("Order %d for shop %d\nCoffee\t2.50\n" % (number, shop))
            jobs.append((shop, document, ["-o", "raw"], print_reference(tools, folder, "%d.bin" % number, "text",
                                                                        document)))
        elif kind == 1:
            document = os.path.join(folder, "%d.png" % number)
            marked_png(document, number)
            jobs.append((shop, document, ["-o", "raw"], print_reference(tools, folder, "%d.bin" % number, "image",
                                                                        "--center", document)))
        else:
            document = os.path.join(folder, "%d.pdf" % number)
            marked_pdf(document, number)
            jobs.append((shop, document, ["-o", "raw"], pdf_reference(tools, folder, number, document)))
    return jobs


class Faults:
    """Runs each fault once, on a shop of its own, beside the jobs going out: each waits for
    the fact that places it (a job under way, a count), never for a time."""

    def __init__(self, network, centre, shops, names, cut_seconds, tools, folder):
        self.network, self.centre, self.shops = network, centre, shops
        self.cut_seconds, self.tools, self.folder = cut_seconds, tools, folder
        self.plan = {name: 1 + index for index, name in enumerate(names)}
        self.errors, self.notes, self.threads = [], [], []

    def shop_of(self, name):
        return self.plan.get(name)

    def prepare(self):
        """What must be so before the jobs go out."""
        if "kill" in self.plan:
            self.shops[self.plan["kill"]].command("pause", "-d", "receipt")

    def start(self):
        # Each on a thread of its own: every one must come while its shop has jobs to go.
        for name, number in self.plan.items():
            thread = threading.Thread(target=self.run, args=(name, self.shops[number]), daemon=True)
            thread.start()
            self.threads.append(thread)

    def run(self, name, shop):
        try:
            getattr(self, name)(shop)
        except SystemExit as stop:
            self.errors.append("%s: %s" % (name, stop))
        except Exception as error:  # the main thread reports it
            self.errors.append("%s: %s: %s" % (name, type(error).__name__, error))

    def wait(self):
        for thread in self.threads:
            thread.join()
        check(not self.errors, "a fault failed: %s" % "; ".join(self.errors))

    def kill(self, shop):
        """The shop's printer, paused before the jobs went out, holds the tall picture (its
        first job) until it waits in the state file (a job taken in the moment before the
        state is saved is not known after a kill: docs/chain.md); then resumed, and the
        application killed as the picture prints."""
        state = os.path.join(shop.home, "velkora-printer-app.state")
        spool = os.path.join(shop.home, "spool")
        # The state may have been saved while the picture came in (no file named yet) and
        # not since: the load then takes the document under its job's name, which it is
        # given once whole.
        wait_until(lambda: re.search(r'^Job .*name="%s"' % re.escape(TALL_NAME),
                                     read(state).decode(errors="replace") if os.path.exists(state) else "", re.M)
                   and os.path.isdir(spool) and any(name.endswith("-tall_png.png") for name in os.listdir(spool)),
                   "shop %d to keep the tall picture in its state" % shop.number, HUNG_SECONDS * 5)
        shop.command("resume", "-d", "receipt")
        wait_until(lambda: shop.receiving() or re.search(r"^\d+ processing .* %s$" % re.escape(TALL_NAME),
                                                         shop.listed_jobs(), re.M),
                   "shop %d to print the tall picture" % shop.number)
        shop.stop_app(signal.SIGKILL)
        self.notes.append("shop %d: application killed while it printed a job" % shop.number)
        shop.start_app()
        # The pause may have been the last the state said of the printer.
        shop.command("resume", "-d", "receipt")

    def cut(self, shop):
        wait_until(lambda: len(shop.jobs()[0]) >= 3, "shop %d to print its first jobs" % shop.number,
                   HUNG_SECONDS * 5)
        self.network.cut(shop.number)
        self.notes.append("shop %d: line cut for %d s" % (shop.number, self.cut_seconds))
        time.sleep(self.cut_seconds)  # the fault's own length
        self.network.restore(shop.number)

    def reboot(self, shop):
        wait_until(lambda: len(shop.jobs()[0]) >= 3, "shop %d to print its first jobs" % shop.number,
                   HUNG_SECONDS * 5)
        shop.stop_app(signal.SIGTERM)
        shop.printer.terminate()
        shop.printer.wait(timeout=HUNG_SECONDS)
        self.notes.append("shop %d: rebooted (application and printer stopped and started again)" % shop.number)
        shop.start()

    def repeat(self, shop):
        """The shop's answers held back on its line (a long delay on their way to the
        centre) while the centre's next job comes; once the shop has made the job
        (Create-Job), the line goes and the centre's connection breaks before the answer
        is there: the centre cannot know that the shop has the job, and makes it again."""
        wait_until(lambda: len(shop.jobs()[0]) >= 3, "shop %d to print its first jobs" % shop.number,
                   HUNG_SECONDS * 5)
        wirefilter = self.network.filters[shop.number]
        wirefilter.stdin.write(b"delay RL %d\n" % REPEAT_HOLD_MS)
        wirefilter.stdin.flush()
        wait_until(shop.holds_made_job, "shop %d to make a job" % shop.number, HUNG_SECONDS * 5)
        # The centre's connection first: the answer held on the line must find it gone.
        self.network.break_centre_connections(shop.number)
        self.network.cut(shop.number)
        wirefilter.stdin.write(("delay RL %d+%d\n" % (self.network.delay, self.network.jitter)).encode())
        wirefilter.stdin.flush()
        self.notes.append("shop %d: the centre's connection broken after the shop made a job" % shop.number)
        time.sleep(5)  # the fault's own length: past the answers held back
        self.network.restore(shop.number)
        # CUPS's backend stops the queue when its connection breaks in a Create-Job
        # ("Printer stopped due to backend errors"), as the operator then sees it; enabled
        # again, the job goes again with its job-uuid.
        queue = "shop%d" % shop.number
        wait_until(lambda: repeats_answered(shop) or "disabled" in self.centre.run("lpstat", "-p", queue),
                   "the centre to send shop %d's job again or stop its queue" % shop.number, HUNG_SECONDS * 3)
        if not repeats_answered(shop):
            self.notes.append("the centre stopped queue %s; enabled again" % queue)
            self.centre.run("cupsenable", queue)


def stranger_refused(network, shop, pki, folder):
    """A stranger's Print-Job to the shop from the centre's namespace, with curl: no user,
    a wrong secret (401, over TLS with the shop's certificate checked by the chain CA),
    plain ipp (426, refused before any user is looked at). None reaches the printer: the
    check at the end finds nothing there but the centre's jobs."""
    address = "%s:%d" % (shop_address(shop.number), IPP_PORT)
    body = os.path.join(folder, "stranger.ipp")
    with open(body, "wb") as file:
        file.write(ipp_request(PRINT_JOB, "ipps://%s/ipp/print/receipt" % address,
                               [(TAG_MIME, "document-format", "text/plain")]) + b"A stranger's order\n")
    wrong = "%s:%s" % (CENTRE_USER, "0" * len(shop.secret))
    for what, scheme, pair, expected in (("no user", "https", None, "401"), ("a wrong secret", "https", wrong, "401"),
                                         ("plain ipp", "http", None, "426")):
        said = run(network.inside(network.centre, "curl", "-sS", "-o", "/dev/null", "-w", "%{http_code}", "--max-time",
                                  str(HUNG_SECONDS), "--cacert", pki.ca_certificate(), "-H",
                                  "Content-Type: application/ipp", "--data-binary", "@" + body,
                                  *(["-u", pair] if pair else []),
                                  "%s://%s/ipp/print/receipt" % (scheme, address)), "curl, " + what).strip()
        check(said == expected, "a stranger's job to shop %d, %s: HTTP %s, expected %s"
              % (shop.number, what, said, expected))
    check("A stranger" not in shop.listed_jobs(), "shop %d took a stranger's job" % shop.number)


def certificate_refused(centre, shop, pki, job):
    """The shop serves a certificate the chain's CA did not sign: the centre's backend
    refuses it, stops the queue (cups-pki-invalid) and the job waits, nothing printed; with
    its own certificate back and the queue enabled, the job goes. job: (document, lp
    options); returns its id at the centre."""
    queue = "shop%d" % shop.number
    own = shop.credentials
    shop.stop_app(signal.SIGTERM)
    shop.credentials = pki.stranger_signed(shop.number)
    shop.start_app()
    job_id = centre.submit(queue, job[0], *job[1])
    wait_until(lambda: "cups-pki-invalid" in centre.state_reasons(queue),
               "the centre to refuse shop %d's certificate" % shop.number)
    check("Credentials do not validate against site CA certificate" in centre.error_log(),
          "the centre's log does not say why it refused shop %d's certificate" % shop.number)
    check(len(centre.not_completed(queue)) == 1 and not shop.jobs()[0],
          "shop %d's job did not wait at the centre when its certificate was refused" % shop.number)
    shop.stop_app(signal.SIGTERM)
    shop.credentials = own
    shop.start_app()
    centre.run("cupsenable", queue)
    return job_id


def repeats_answered(shop):
    """How many times the shop answered a job sent again with the job it had. The log
    turns at 1 MB, its older part kept as log.O: a run's shop writes about that much."""
    logs = [os.path.join(shop.home, name) for name in ("log.O", "log")]
    return sum(read(log).decode(errors="replace").count("already; answering with it")
               for log in logs if os.path.exists(log))


def test_chain(tools, options, folder):
    network = Network(folder, options.shops, options.delay, options.jitter, options.loss)
    shops, centre = [], None
    try:
        network.make()
        pki = Pki(os.path.join(folder, "pki"))
        for number in range(options.shops):
            shop = Shop(tools, network, number, os.path.join(folder, "shop%d" % number), pki)
            shop.start()
            shop.add_printer()
            shops.append(shop)
        idle = [network.round_trip(number) for number in range(options.shops)]
        check(None not in idle, "no answer to ping from shop %d" % idle.index(None) if None in idle else "")
        centre = Centre(tools, network, os.path.join(folder, "centre"), pki.ca_certificate())
        for shop in shops:
            centre.add_queue("shop%d" % shop.number, shop.uri())

        documents = os.path.join(folder, "documents")
        os.makedirs(documents)
        jobs = make_jobs(tools, documents, options.jobs, options.shops)
        faults = Faults(network, centre, shops, options.faults, options.cut_seconds, tools, folder)
        killed = faults.shop_of("kill")
        if killed is not None:
            tall = tall_png(documents)
            reference = print_reference(tools, documents, "tall.bin", "image", "--center", tall)
            # The killed shop's first job, while its printer is paused.
            jobs.insert(0, (killed, tall, ["-o", "raw"], reference))

        # Shop 0, which has no fault: strangers refused, and a certificate of another CA
        # refused by the centre while the first of its jobs waits.
        stranger_refused(network, shops[0], pki, folder)
        first = next(index for index, job in enumerate(jobs) if job[0] == 0)
        _, document, lp_options, expected = jobs.pop(first)
        sent = {certificate_refused(centre, shops[0], pki, (document, lp_options)): (0, expected)}

        faults.prepare()
        started = time.monotonic()
        faults.start()
        for shop, document, lp_options, expected in jobs:
            job_id = centre.submit("shop%d" % shop, document, *lp_options)
            sent[job_id] = (shop, expected)
        submitted = time.monotonic() - started
        loaded = [network.round_trip(number) for number in range(options.shops)]
        faults.wait()

        # However slow the machine, jobs keep going out: only a centre that stops moving fails.
        left = len(centre.not_completed())
        while left:
            wait_until(lambda: len(centre.not_completed()) < left, "the centre's jobs to move, %d left" % left,
                       HUNG_SECONDS * 3)
            left = len(centre.not_completed())
        elapsed = time.monotonic() - started

        expected_by_shop = [[expected for job_id, (number, expected) in sorted(sent.items()) if number == shop.number]
                            for shop in shops]
        for shop, expected in zip(shops, expected_by_shop):
            wait_until(lambda: len(shop.jobs()[0]) >= len(expected) and not shop.receiving(),
                       "shop %d's printer to hold its %d jobs" % (shop.number, len(expected)))
        completed = centre.completed()
        for shop, expected in zip(shops, expected_by_shop):
            whole, partial = shop.jobs()
            received = [read(os.path.join(shop.received, name)) for name in whole]
            lost = [index for index, job in enumerate(expected) if job not in received]
            twice = len(received) - len(set(received))
            check(not lost and not twice and received == expected,
                  "shop %d received %d jobs for %d sent: %d lost or changed (the first %s), %d printed twice%s"
                  % (shop.number, len(received), len(expected), len(lost), lost[:5], twice,
                     "" if lost or twice or len(received) != len(expected) else ", out of order"))
            # Only the job a killed shop was printing may have a cut-off part at the printer.
            allowed = 1 if shop.number == killed else 0
            check(len(partial) <= allowed, "shop %d's printer has %d cut-off jobs" % (shop.number, len(partial)))
            queue_jobs = [job_id for job_id, name in completed.items() if name == "shop%d" % shop.number]
            check(len(queue_jobs) == len(expected), "the centre shows %d of shop %d's %d jobs completed"
                  % (len(queue_jobs), shop.number, len(expected)))
        repeat = faults.shop_of("repeat")
        if repeat is not None:
            check(repeats_answered(shops[repeat]) >= 1,
                  "shop %d was never sent a job again after its connection broke" % repeat)

        print("%d jobs through %d shops in %.0f s (%.0f s to submit), faults: %s"
              % (len(sent), options.shops, elapsed, submitted, "; ".join(faults.notes) or "none"))
        print("round trip centre-shop, median/slowest ms: idle %s, under load %s"
              % (" ".join("%.0f/%.0f" % pair for pair in idle),
                 " ".join("%.0f/%.0f" % pair if pair else "cut" for pair in loaded)))
        print("over ipps with the chain's certificates: a stranger's job refused (no user, a wrong secret: 401; "
              "plain ipp: 426); a certificate of another CA refused by the centre, its job held until the right one")
        partials = sum(len(shop.jobs()[1]) for shop in shops)
        print("cut-off parts at a killed shop's printer: %d; jobs sent again and answered by the shop: %d"
              % (partials, sum(repeats_answered(shop) for shop in shops)))
    finally:
        tear_down(network, shops, centre)
    return 0


def tear_down(network, shops, centre):
    """Ends the centre (None when it was not made) and the shops, and tears the network down."""
    if centre:
        centre.stop()
    for shop in shops:
        shop.stop()
    network.tear_down()


def main():
    parser = argparse.ArgumentParser(description="A chain of shops behind one central CUPS, over namespaces.")
    for tool in ("app", "print", "samples", "cupsd"):
        parser.add_argument("--" + tool, required=True)
    parser.add_argument("--shops", type=int, default=5)
    parser.add_argument("--jobs", type=int, default=300)
    parser.add_argument("--delay", type=int, default=20, help="ms each way")
    parser.add_argument("--jitter", type=int, default=10, help="ms each way, either side of the delay")
    parser.add_argument("--loss", type=float, default=1.0, help="percent each way")
    parser.add_argument("--faults", default=",".join(FAULTS), help="of %s, or none" % ",".join(FAULTS))
    parser.add_argument("--cut-seconds", type=int, default=30)
    parser.add_argument("--keep", action="store_true", help="keep the run's folder")
    options = parser.parse_args()
    options.faults = [] if options.faults == "none" else options.faults.split(",")
    unknown = [name for name in options.faults if name not in FAULTS]
    if unknown or len(options.faults) > options.shops - 1:
        parser.error("--faults: %s (each on a shop of its own, shop 0 never)" % (unknown or "too many for the shops"))
    if not 2 <= options.shops <= 250 * 200 or options.jobs < options.shops:
        parser.error("--shops from 2, --jobs at least one a shop")
    lacking = tool_lacking()
    if lacking:
        print("skipped: " + lacking)
        sys.exit(SKIPPED)
    folder = tempfile.mkdtemp(prefix="velkora-chain-")
    # A stop (SIGTERM from ctest's timeout, SIGINT) still tears the network down.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit("stopped by SIGTERM"))
    try:
        status = test_chain(options, options, folder)
    finally:
        if not options.keep:
            shutil.rmtree(folder, ignore_errors=True)
    sys.exit(status)


if __name__ == "__main__":
    main()
