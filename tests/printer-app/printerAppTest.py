#!/usr/bin/env python3
"""velkora-printer-app end to end: the server started with --home in a folder of the test's
own, printers added with its subcommands, documents sent over IPP on 127.0.0.1 and received
by velkora-print serve. One group of cases a run, named on the command line:

  IppEverywhere  CUPS's ipp-everywhere.test against the printer: no test fails
  JobsMatch      PNG, JPEG, PWG and Apple raster, text and a job file arrive as velkora-print
                 and the CUPS filter make them, byte for byte
  Hostile        cut-short and oversized requests, unknown and empty documents, a picture over
                 the limit, a raster page longer than the roll's longest: an IPP error or an
                 aborted job with a message, and the server stays
  Restart        printers and settings kept over a restart; a damaged state file does not stop
                 a start
  Cups           a throwaway cupsd with an IPP Everywhere queue on the app's printer
  Fleet          one central cupsd, a queue a shop, each shop an application of its own: every
                 job out at its shop byte for byte, a shop stopped and started mid-run loses
                 none and prints none twice

Exits 77 (skipped) when a tool the group needs is missing."""

import argparse
import contextlib
import http.client
import os
import re
import select
import shutil
import signal
import socket
import struct
import subprocess
import sys
import tempfile
import threading
import time
import traceback
import tty
import uuid
import zlib

SKIPPED = 77
# A bound for a server or client that hangs, not a measure of speed.
HUNG_SECONDS = 60
DRIVER = "velkora9_80mm"
JOB_FORMAT = "application/vnd.velkora9-job"

# IPP's value tags and operations, as the requests below use them.
TAG_OPERATION, TAG_JOB, TAG_END = 0x01, 0x02, 0x03
TAG_INTEGER, TAG_BOOLEAN, TAG_ENUM, TAG_KEYWORD, TAG_URI = 0x21, 0x22, 0x23, 0x44, 0x45
TAG_CHARSET, TAG_LANGUAGE, TAG_MIME, TAG_NAME = 0x47, 0x48, 0x49, 0x42
PRINT_JOB, VALIDATE_JOB, CREATE_JOB, SEND_DOCUMENT, CANCEL_JOB, GET_JOB_ATTRIBUTES = \
    0x0002, 0x0004, 0x0005, 0x0006, 0x0008, 0x0009
JOB_COMPLETED, JOB_CANCELED, JOB_ABORTED = 9, 7, 8
DOCUMENT_FORMAT_NOT_SUPPORTED = 0x040A
# Every server the run starts, ended by processes_ended whatever fails.
STARTED = []


def fail(message):
    print("FAILED: " + message, file=sys.stderr)
    sys.exit(1)


def check(condition, message):
    if not condition:
        fail(message)


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


@contextlib.contextmanager
def processes_ended():
    """The servers a test started end with it, at once, however it ends: one left running
    (serve writes to the test's own output) would hold ctest until its timeout. A check
    that fails on a test's way out hides what ended the test first, so that is told too."""
    try:
        yield
    except SystemExit as stop:
        if stop.__context__ is not None and not isinstance(stop.__context__, SystemExit):
            traceback.print_exception(stop.__context__)
        raise
    finally:
        for process in STARTED:
            if process.poll() is None:
                process.kill()
        for process in STARTED:
            process.wait()


def wait_until(condition, what, seconds=HUNG_SECONDS):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if condition():
            return
        time.sleep(0.05)
    fail("timed out waiting for " + what)


def can_connect_local(path):
    try:
        with socket.socket(socket.AF_UNIX) as client:
            client.settimeout(1)
            client.connect(path)
            return True
    except OSError:
        return False


def can_connect(port):
    try:
        with socket.create_connection(("127.0.0.1", port), timeout=1):
            return True
    except OSError:
        return False


class App:
    """One velkora-printer-app server of the test's own, its state, spool and socket in home."""

    def __init__(self, tools, home, options=(), port=None):
        self.tools = tools
        self.home = home
        self.port = port or free_port()
        self.options = list(options)
        self.process = None
        self.log = os.path.join(home, "log")
        suppressions = os.path.join(os.path.dirname(os.path.abspath(__file__)), "lsan.supp")
        leaks = os.environ.get("LSAN_OPTIONS", "")
        self.environment = dict(os.environ, LSAN_OPTIONS=(leaks + ":" if leaks else "") + "suppressions="
                                + suppressions)

    def command(self, *arguments):
        return [self.tools.app, "--home", self.home] + list(arguments)

    def start(self):
        arguments = ["server", "-o", "server-port=%d" % self.port, "-o", "log-file=" + self.log,
                     "-o", "log-level=info"]
        for option in self.options:
            arguments += ["-o", option]
        os.makedirs(self.home, exist_ok=True)
        self.errors = os.path.join(self.home, "stderr")
        with open(self.errors, "w") as errors:
            self.process = subprocess.Popen(self.command(*arguments), stdout=subprocess.DEVNULL, stderr=errors,
                                            env=self.environment)
        STARTED.append(self.process)
        socket_file = os.path.join(self.home, "velkora-printer-app.sock")
        wait_until(lambda: self.process.poll() is not None or (can_connect(self.port) and os.path.exists(socket_file)),
                   "the server to listen")
        if self.process.poll() is not None:
            fail("the server ended at start: " + read(self.errors).decode(errors="replace"))

    def run(self, *arguments, check_status=True):
        done = subprocess.run(self.command(*arguments), capture_output=True, text=True, timeout=HUNG_SECONDS,
                              env=self.environment)
        if check_status and done.returncode != 0:
            fail("%s: status %d: %s" % (" ".join(arguments), done.returncode, done.stderr))
        return done

    def add_printer(self, name, device_uri, *options):
        arguments = ["add", "-d", name, "-m", DRIVER, "-v", device_uri]
        for option in options:
            arguments += ["-o", option]
        self.run(*arguments)

    def uri(self, name):
        return "ipp://127.0.0.1:%d/ipp/print/%s" % (self.port, name)

    def alive(self):
        return self.process is not None and self.process.poll() is None

    def ended(self, what):
        """Waits for a server that stops by itself, and checks that it ended well."""
        self.process.wait(timeout=HUNG_SECONDS)
        errors = read(self.errors).decode(errors="replace")
        check(self.process.returncode == 0 and "Sanitizer" not in errors and "runtime error" not in errors,
              "%s ended with status %d:\n%s" % (what, self.process.returncode, errors[-3000:]))

    def stop(self, subcommand=False):
        """By SIGTERM, which PAPPL takes at once; the shutdown subcommand is seen only when
        the server's poll next wakes, up to 30 s later."""
        if not self.alive():
            return
        if subcommand:
            self.run("shutdown")
        else:
            self.process.send_signal(signal.SIGTERM)
        try:
            self.process.wait(timeout=HUNG_SECONDS)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
            fail("the server did not shut down")
        errors = read(self.errors).decode(errors="replace")
        check("Sanitizer" not in errors and "runtime error" not in errors, "the server reported:\n" + errors[-3000:])
        # A crash on the way out, or under a job still running, ends the server too.
        check(self.process.returncode == 0, "the server ended with status %d:\n%s"
              % (self.process.returncode, errors[-3000:]))


class Serve:
    """velkora-print serve on 127.0.0.1: the printer's side, saving every job it receives."""

    def __init__(self, tools, folder):
        self.folder = folder
        # Written whole once serve listens, beside the folder.
        ready_file = folder.rstrip("/") + ".ready"
        self.process = subprocess.Popen([tools.print, "serve", "--dir", folder, "--listen", "127.0.0.1:0",
                                         "--ready-file", ready_file], stderr=subprocess.PIPE, text=True)
        STARTED.append(self.process)
        # serve logs a few lines a job: read on, or a few hundred jobs fill the pipe and
        # serve stops taking jobs.
        threading.Thread(target=self.drain, daemon=True).start()
        wait_until(lambda: os.path.exists(ready_file) or self.process.poll() is not None,
                   "velkora-print serve to listen")
        check(os.path.exists(ready_file), "velkora-print serve wrote no ready file")
        with open(ready_file) as lines:
            ready = dict(line.rstrip("\n").split("=", 1) for line in lines if "=" in line)
        self.port = int(ready["printer"].rsplit(":", 1)[1])

    def drain(self):
        for _ in self.process.stderr:
            pass

    def device_uri(self):
        return "socket://127.0.0.1:%d" % self.port

    def jobs(self):
        return sorted(name for name in os.listdir(self.folder)
                      if name.endswith(".bin") and ".partial" not in name)

    def next_job(self, seen):
        wait_until(lambda: len(self.jobs()) > seen, "velkora-print serve to save a job")
        name = self.jobs()[seen]
        with open(os.path.join(self.folder, name), "rb") as file:
            return file.read()

    def stop(self):
        self.process.send_signal(signal.SIGTERM)
        self.process.wait(timeout=HUNG_SECONDS)


def ipp_attribute(tag, name, value):
    if isinstance(value, int):
        data = struct.pack(">i", value)
    else:
        data = value.encode() if isinstance(value, str) else value
    return struct.pack(">BH", tag, len(name)) + name.encode() + struct.pack(">H", len(data)) + data


def ipp_request(operation, printer_uri, attributes=(), job_attributes=(), request_id=1):
    body = struct.pack(">BBHI", 2, 0, operation, request_id) + bytes([TAG_OPERATION])
    body += ipp_attribute(TAG_CHARSET, "attributes-charset", "utf-8")
    body += ipp_attribute(TAG_LANGUAGE, "attributes-natural-language", "en")
    body += ipp_attribute(TAG_URI, "printer-uri", printer_uri)
    body += ipp_attribute(TAG_NAME, "requesting-user-name", "test")
    for attribute in attributes:
        body += ipp_attribute(*attribute)
    if job_attributes:
        body += bytes([TAG_JOB])
        for attribute in job_attributes:
            body += ipp_attribute(*attribute)
    return body + bytes([TAG_END])


def parse_ipp(response):
    """The status code and the attributes by name, integers as numbers, the rest as text."""
    check(len(response) >= 8, "an IPP response of %d bytes" % len(response))
    status = struct.unpack(">H", response[2:4])[0]
    attributes, offset, name = {}, 8, None
    while offset < len(response):
        if offset + 5 > len(response) and response[offset] != TAG_END:
            fail("an IPP response cut short at byte %d" % offset)
        tag = response[offset]
        offset += 1
        if tag == TAG_END:
            break
        if tag < 0x10:
            continue
        name_length = struct.unpack(">H", response[offset:offset + 2])[0]
        offset += 2
        if name_length:
            name = response[offset:offset + name_length].decode(errors="replace")
        offset += name_length
        value_length = struct.unpack(">H", response[offset:offset + 2])[0]
        offset += 2
        data = response[offset:offset + value_length]
        offset += value_length
        value = struct.unpack(">i", data)[0] if tag in (TAG_INTEGER, TAG_ENUM) and len(data) == 4 \
            else data.decode(errors="replace")
        attributes.setdefault(name, []).append(value)
    return status, attributes


def post(port, path, body, content_type="application/ipp", raw=False):
    connection = http.client.HTTPConnection("127.0.0.1", port, timeout=HUNG_SECONDS)
    try:
        connection.request("POST", path, body=body, headers={"Content-Type": content_type})
        response = connection.getresponse()
        data = response.read()
    finally:
        connection.close()
    return (response.status, data) if raw else parse_ipp(data)


def printer_path(uri):
    return uri[uri.index("/ipp/"):]


def print_job(app, name, document, document_format, job_attributes=()):
    body = ipp_request(PRINT_JOB, app.uri(name), [(TAG_MIME, "document-format", document_format)],
                       job_attributes) + document
    return post(app.port, printer_path(app.uri(name)), body)


def job_state(app, name, job_id):
    status, attributes = post(app.port, printer_path(app.uri(name)),
                              ipp_request(GET_JOB_ATTRIBUTES, app.uri(name), [(TAG_INTEGER, "job-id", job_id)]))
    check(status < 0x0400, "Get-Job-Attributes: status 0x%04x" % status)
    return attributes["job-state"][0], attributes.get("job-state-message", [""])[0]


def wait_for_job(app, name, job_id):
    final = []

    def ended():
        state, message = job_state(app, name, job_id)
        if state >= JOB_CANCELED:
            final.append((state, message))
        return bool(final)

    wait_until(ended, "job %d to end" % job_id)
    return final[0]


def printed(app, name, document, document_format, job_attributes=()):
    status, attributes = print_job(app, name, document, document_format, job_attributes)
    check(status < 0x0400, "Print-Job of %s: status 0x%04x" % (document_format, status))
    return wait_for_job(app, name, attributes["job-id"][0])


def refused(app, name, document, document_format):
    """The reason a document the printer cannot print, as its bytes show, is refused by
    Print-Job itself: the answer says it, and the job is listed aborted with it."""
    status, attributes = print_job(app, name, document, document_format)
    message = attributes.get("status-message", [""])[0]
    check(status == DOCUMENT_FORMAT_NOT_SUPPORTED and message,
          "Print-Job of a %s the printer cannot print: status 0x%04x, %r" % (document_format, status, message))
    state, job_message = job_state(app, name, attributes["job-id"][0])
    check(state == JOB_ABORTED and job_message == message,
          "the refused job: state %d, message %r for %r" % (state, job_message, message))
    return message


def read(path):
    with open(path, "rb") as file:
        return file.read()


def run_tool(arguments, what):
    done = subprocess.run(arguments, capture_output=True, timeout=HUNG_SECONDS,
                          env=dict(os.environ, QT_QPA_PLATFORM="offscreen"))
    if done.returncode != 0:
        fail("%s: status %d: %s" % (what, done.returncode, done.stderr.decode(errors="replace")))
    return done.stdout


def sample(tools, folder, kind, name, *arguments):
    path = os.path.join(folder, name)
    run_tool([tools.samples, kind, path] + [str(argument) for argument in arguments], "sample " + name)
    return path


def print_reference(tools, folder, name, *arguments):
    path = os.path.join(folder, name)
    run_tool([tools.print] + list(arguments) + ["--to", path, "--quiet"], "velkora-print " + arguments[0])
    return read(path)


def filter_reference(tools, page):
    return run_tool([tools.filter, "1", "test", "page", "1", "", page], "rastertovelkora9")


# The dots across PAPPL hands the driver for the 80 mm roll at 203 dpi (rounded down): a
# raster page as wide reaches the driver dot for dot.
ROLL_DOTS = 8000 * 203 // 2540
# The rows of the roll's longest page, 3 m at 8 dots a millimetre.
LONGEST_PAGE_ROWS = 3000 * 8


def up_time(app, name):
    status, attributes = post(app.port, printer_path(app.uri(name)), ipp_request(
        0x000B, app.uri(name), [(TAG_KEYWORD, "requested-attributes", "printer-up-time")]))
    return attributes.get("printer-up-time", [0])[0] if status < 0x0400 else 0


def test_ipp_everywhere(tools, folder):
    if not tools.ipptool:
        return SKIPPED
    app = App(tools, os.path.join(folder, "home"))
    app.start()
    try:
        os.makedirs(os.path.join(folder, "out"))
        app.add_printer("receipt", "file://" + os.path.join(folder, "out"))
        # printer-up-time counts whole seconds, and the test asks for more than none.
        wait_until(lambda: up_time(app, "receipt") > 0, "printer-up-time to pass 0")
        png = sample(tools, folder, "picture", "sample.png", 300, 120)
        pwg = sample(tools, folder, "raster", "sample.pwg", "pwg", ROLL_DOTS, 200)
        # ipptool reads every FILE a test names as it parses the test file, also those of
        # tests it then skips, and stops at the first it cannot find: CUPS ships no PWG
        # samples, so without these the run ends early. Each is a page of this printer's;
        # the tests that would send them ask for resolutions it does not have.
        suite = os.path.join(folder, "suite")
        test_file = os.path.join(suite, "ipp-everywhere.test")
        os.makedirs(suite)
        shutil.copy("/usr/share/cups/ipptool/ipp-everywhere.test", test_file)
        for name in set(re.findall(r"^\s*FILE\s+(pwg-raster-samples\S+)", read(test_file).decode(), re.M)):
            os.makedirs(os.path.dirname(os.path.join(suite, name)), exist_ok=True)
            shutil.copy(pwg, os.path.join(suite, name))
        for document in (png, pwg):
            done = subprocess.run([tools.ipptool, "-t", "-f", document, app.uri("receipt"), test_file],
                                  capture_output=True, text=True, timeout=240)
            failed = [line for line in done.stdout.splitlines() if "[FAIL]" in line]
            passed = sum("[PASS]" in line for line in done.stdout.splitlines())
            print("ipp-everywhere.test with %s: %d passed, %d failed, %d skipped" % (
                os.path.basename(document), passed, len(failed),
                sum("[SKIP]" in line for line in done.stdout.splitlines())))
            check(done.returncode == 0 and not failed and passed > 0,
                  "ipp-everywhere.test with %s:\n%s" % (document, done.stdout[-4000:]))
            check(app.alive(), "the server ended during ipp-everywhere.test")
    finally:
        app.stop()
    return 0


def test_jobs_match(tools, folder):
    serve = Serve(tools, os.path.join(folder, "received"))
    app = App(tools, os.path.join(folder, "home"))
    app.start()
    seen = 0
    try:
        app.add_printer("receipt", serve.device_uri())

        def arrives(document, document_format, expected, what, job_attributes=()):
            nonlocal seen
            state, message = printed(app, "receipt", read(document), document_format, job_attributes)
            check(state == JOB_COMPLETED, "%s: job ended in state %d: %s" % (what, state, message))
            job = serve.next_job(seen)
            seen += 1
            check(job == expected, "%s: the printer got %d bytes, velkora-print makes %d (first difference at %s)"
                  % (what, len(job), len(expected),
                     next((i for i, (a, b) in enumerate(zip(job, expected)) if a != b), min(len(job), len(expected)))))

        narrow = sample(tools, folder, "picture", "narrow.png", 300, 120)
        wide = sample(tools, folder, "picture", "wide.png", 900, 90)
        photo = sample(tools, folder, "picture", "photo.jpg", 200, 80)
        arrives(narrow, "image/png", print_reference(tools, folder, "narrow.bin", "image", "--center", narrow),
                "a PNG narrower than the line, in its middle, one pixel a dot")
        arrives(wide, "image/png", print_reference(tools, folder, "wide.bin", "image", "--center", wide),
                "a PNG wider than the line, scaled down to it")
        arrives(photo, "image/jpeg", print_reference(tools, folder, "photo.bin", "image", "--center", photo),
                "a JPEG")
        arrives(narrow, "image/png",
                print_reference(tools, folder, "fit.bin", "image", "--center", "--fit", narrow),
                "a PNG under print-scaling=fit, scaled up as --fit does",
                [(TAG_KEYWORD, "print-scaling", "fit")])

        text = os.path.join(folder, "receipt.txt")
        with open(text, "w", encoding="utf-8") as file:
            file.write("Coffee\t2.50\n\u6c34 water\t1.00\nA smile \U0001F600 has no GBK form\n\nTotal\t3.50\n")
        text_job = print_reference(tools, folder, "text.bin", "text", text)
        arrives(text, "text/plain", text_job, "text with tabs and a character GBK lacks")
        arrives(os.path.join(folder, "text.bin"), JOB_FORMAT, text_job, "a job file of this printer")
        # As a raw queue of a central CUPS and the submit subcommand send them.
        arrives(text, "application/octet-stream", text_job, "text sent as application/octet-stream")
        arrives(os.path.join(folder, "text.bin"), "application/octet-stream", text_job,
                "a job file sent as application/octet-stream")

        if os.access("/usr/bin/pdftoppm", os.X_OK):
            pdf = os.path.join(folder, "receipt.pdf")
            small_pdf(pdf)
            run_tool(["/usr/bin/pdftoppm", "-gray", "-png", "-r", "203", pdf, os.path.join(folder, "drawn")],
                     "pdftoppm")
            drawn = os.path.join(folder, "drawn-1.png")
            arrives(pdf, "application/pdf", print_reference(tools, folder, "pdf.bin", "image", "--center", drawn),
                    "a PDF page, drawn by pdftoppm at 203 dpi and printed as that picture")
            # Pages are made ready while the renderer draws the next: each still as its
            # picture prints, in order.
            small_pdf(pdf, pages=3)
            run_tool(["/usr/bin/pdftoppm", "-gray", "-png", "-r", "203", pdf, os.path.join(folder, "pages")],
                     "pdftoppm")
            arrives(pdf, "application/pdf",
                    b"".join(print_reference(tools, folder, "page-%d.bin" % page, "image", "--center",
                                             os.path.join(folder, "pages-%d.png" % page)) for page in (1, 2, 3)),
                    "a PDF of three pages, each printed as its picture, in order")

        # The serial: scheme, on a pseudo-terminal whose other side the test reads.
        master, slave = os.openpty()
        tty.setraw(slave)
        app.add_printer("counter", "serial:%s?baud=115200&flow=none" % os.ttyname(slave))
        state, message = printed(app, "counter", read(text), "text/plain")
        check(state == JOB_COMPLETED, "text to a serial printer: state %d: %s" % (state, message))
        received = b""
        while len(received) < len(text_job) and select.select([master], [], [], HUNG_SECONDS)[0]:
            received += os.read(master, 65536)
        check(received == text_job, "the serial printer got %d bytes, velkora-print makes %d"
              % (len(received), len(text_job)))

        # Cancel-Job while the printer holds the line: the job stops after a whole raster
        # row and the paper is fed out.
        tall = sample(tools, folder, "picture", "tall.png", 576, 3000)
        status, attributes = print_job(app, "counter", read(tall), "image/png")
        job_id = attributes["job-id"][0]
        received = b""
        while len(received) < 10 * 76 and select.select([master], [], [], HUNG_SECONDS)[0]:
            received += os.read(master, 76)
        status, _ = post(app.port, "/ipp/print/counter",
                         ipp_request(CANCEL_JOB, app.uri("counter"), [(TAG_INTEGER, "job-id", job_id)]))
        check(status < 0x0400, "Cancel-Job: status 0x%04x" % status)
        while select.select([master], [], [], 5)[0]:
            received += os.read(master, 65536)
        check(wait_for_job(app, "counter", job_id)[0] == JOB_CANCELED, "the cancelled job did not end cancelled")
        rows = (len(received) - 16) // 76
        check(received.endswith(b"\r\n" * 8) and len(received) == rows * 76 + 16 and 0 < rows < 3000
              and all(received[i * 76:i * 76 + 4] == b"\x1b\x56\x00\x48" for i in range(rows)),
              "a cancelled job: %d bytes, not whole raster rows and the paper feed" % len(received))
        os.close(master)
        os.close(slave)

        pwg = sample(tools, folder, "raster", "page.pwg", "pwg", ROLL_DOTS, 300)
        urf = sample(tools, folder, "raster", "page.urf", "urf", ROLL_DOTS, 300)
        page_job = filter_reference(tools, pwg)
        arrives(pwg, "image/pwg-raster", page_job, "a PWG raster page, as the CUPS filter sends it")
        arrives(urf, "image/urf", page_job, "an Apple raster page of the same dots")
        # 3 m of paper on the head's pitch of 8 dots a millimetre: longer than the 23,976
        # rows PAPPL makes of the roll's 3 m at 203 dpi, and printed whole, as the filter does.
        longest = sample(tools, folder, "raster", "longest.pwg", "pwg", ROLL_DOTS, LONGEST_PAGE_ROWS)
        arrives(longest, "image/pwg-raster", filter_reference(tools, longest),
                "a PWG raster page of 3 m, the longest the roll takes")
    finally:
        app.stop()
        serve.stop()
    return 0


def small_pdf(path, size=(170, 85), pages=1):
    """Pages of 60 mm x 30 mm (or size, in points): a black bar, longer on each page, and a
    slanted line, in PDF's own drawing operators."""
    objects = [b"<< /Type /Catalog /Pages 2 0 R >>",
               b"<< /Type /Pages /Kids [%s] /Count %d >>"
               % (b" ".join(b"%d 0 R" % (3 + 2 * page) for page in range(pages)), pages)]
    for page in range(pages):
        content = b"0 0 0 rg 10 10 %d 20 re f 2 w 0 0 m 170 85 l S" % (40 + 30 * page)
        objects += [b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 %d %d] /Contents %d 0 R >>" % (size + (4 + 2 * page,)),
                    b"<< /Length %d >>\nstream\n" % len(content) + content + b"\nendstream"]
    write_pdf(path, objects)


def write_pdf(path, objects):
    """A PDF file of the objects, numbered from 1 (the first the catalogue), and their table."""
    data, offsets = b"%PDF-1.4\n", []
    for number, body in enumerate(objects, 1):
        offsets.append(len(data))
        data += b"%d 0 obj\n" % number + body + b"\nendobj\n"
    xref = len(data)
    data += b"xref\n0 %d\n0000000000 65535 f \n" % (len(objects) + 1)
    data += b"".join(b"%010d 00000 n \n" % offset for offset in offsets)
    data += b"trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (len(objects) + 1, xref)
    with open(path, "wb") as file:
        file.write(data)


def big_png(path, width, height):
    """A grey PNG of width x height written a row at a time: a few hundred kilobytes that
    declare width x height pixels."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    compressor = zlib.compressobj(9)
    row = b"\0" + b"\x80" * width
    data = b"".join(compressor.compress(row) for _ in range(height)) + compressor.flush()
    with open(path, "wb") as file:
        file.write(b"\x89PNG\r\n\x1a\n")
        file.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 0, 0, 0, 0)))
        file.write(chunk(b"IDAT", data))
        file.write(chunk(b"IEND", b""))


def resident_kilobytes(pid):
    with open("/proc/%d/status" % pid) as status:
        for line in status:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    return 0


def test_hostile(tools, folder):
    # The limits have velkora-print's ranges: -o max-length up to 100,000 m is taken, one
    # past it refused before the server starts, in the server's own words.
    widest = App(tools, os.path.join(folder, "widest"), ["max-length=100000", "max-pixels=2000000000"])
    widest.start()
    widest.stop()
    over = App(tools, os.path.join(folder, "over"))
    done = over.run("server", "-o", "server-port=%d" % over.port, "-o", "max-length=100001", check_status=False)
    check(done.returncode != 0 and "-o max-length=100001: give metres above 0, at most 100000" in done.stderr,
          "-o max-length=100001: status %d, %r" % (done.returncode, done.stderr))

    serve = Serve(tools, os.path.join(folder, "received"))
    app = App(tools, os.path.join(folder, "home"), ["max-pixels=4000000"])
    app.start()
    try:
        app.add_printer("receipt", serve.device_uri())
        uri = app.uri("receipt")
        path = printer_path(uri)
        whole = ipp_request(PRINT_JOB, uri, [(TAG_MIME, "document-format", "text/plain")]) + b"hello\n"
        for cut in (3, 9, 20, len(whole) - 8):
            with socket.create_connection(("127.0.0.1", app.port), timeout=HUNG_SECONDS) as client:
                client.sendall(b"POST %s HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/ipp\r\n"
                               b"Content-Length: %d\r\n\r\n" % (path.encode(), len(whole)) + whole[:cut])
                client.shutdown(socket.SHUT_WR)
                client.settimeout(HUNG_SECONDS)
                answer = b""
                while True:
                    piece = client.recv(65536)
                    if not piece:
                        break
                    answer += piece
            check(app.alive(), "the server ended on a request cut after %d bytes" % cut)
        # IPP values are at most 32,767 bytes; this one is 65,535.
        oversized = ipp_request(PRINT_JOB, uri)[:-1] + struct.pack(">BH", TAG_NAME, 8) + b"job-name" \
            + struct.pack(">H", 0xFFFF) + b"x" * 0xFFFF + bytes([TAG_END])
        http_status, answer = post(app.port, path, oversized, raw=True)
        check(http_status != 200 or parse_ipp(answer)[0] >= 0x0400,
              "a value of more than 32,767 bytes was taken: HTTP %d" % http_status)
        check(app.alive(), "the server ended on a value of more than 32,767 bytes")

        # PAPPL 1.3.1 checks document-format against attributes where it does not keep
        # the printer's formats, so it takes any format and aborts the job when it finds no
        # filter: the job ends aborted and nothing reaches the printer.
        for document_format, document in (("application/x-unheard-of", b"data"),
                                          ("application/pdf", b"%PDF-1.4 damaged"),
                                          ("application/octet-stream", b"\0\1\2 no known signature")):
            status, attributes = print_job(app, "receipt", document, document_format)
            if status < 0x0400:
                state, message = wait_for_job(app, "receipt", attributes["job-id"][0])
                check(state == JOB_ABORTED, "a document in %s ended in state %d" % (document_format, state))
            check(app.alive(), "the server ended on a document in %s" % document_format)

        for document_format in ("image/png", "text/plain", JOB_FORMAT):
            status, attributes = print_job(app, "receipt", b"", document_format)
            if status < 0x0400:
                state, message = wait_for_job(app, "receipt", attributes["job-id"][0])
                check(state == JOB_ABORTED or (state == JOB_COMPLETED and document_format == "text/plain"),
                      "an empty %s ended in state %d" % (document_format, state))

        huge = os.path.join(folder, "huge.png")
        big_png(huge, 10001, 10000)
        before = resident_kilobytes(app.process.pid)
        message = refused(app, "receipt", read(huge), "image/png")
        check("over -o max-pixels 4000000" in message and "--" not in message,
              "a 100-megapixel PNG over -o max-pixels: %r" % message)
        grown = resident_kilobytes(app.process.pid) - before
        check(grown < 64 * 1024, "the server grew by %d kB over a refused picture" % grown)

        control = os.path.join(folder, "control.txt")
        with open(control, "wb") as file:
            file.write(b"a bell \x07 rings\n")
        state, message = printed(app, "receipt", read(control), "text/plain")
        check(state == JOB_ABORTED and message, "a control byte in text: state %d, message %r" % (state, message))
        damaged = os.path.join(folder, "damaged.bin")
        with open(damaged, "wb") as file:
            file.write(b"\x1b\x56\x00\x48" + b"\0" * 10)
        message = refused(app, "receipt", read(damaged), JOB_FORMAT)
        check("not a job this printer reads" in message, "a job file cut short: %r" % message)
        # A page longer than the roll's longest is refused from its header, not cut to 3 m.
        too_long = sample(tools, folder, "raster", "too-long.pwg", "pwg", ROLL_DOTS, 40000)
        state, message = printed(app, "receipt", read(too_long), "image/pwg-raster")
        check(state == JOB_ABORTED and message == "page 1 is 40000 rows long; the printer takes pages of 1 to "
              "%d rows (3 m)" % LONGEST_PAGE_ROWS,
              "a PWG page of 40,000 rows: state %d, message %r" % (state, message))
        check(not serve.jobs(), "a refused job reached the printer")

        # A text far longer than -o max-length allows is refused as it is read, before the
        # server holds its send list: 8 MB of short lines would take some 400 MB.
        before = resident_kilobytes(app.process.pid)
        state, message = printed(app, "receipt", b"x\n" * (4 << 20), "text/plain")
        check(state == JOB_ABORTED and "-o max-length" in message and "--" not in message,
              "a text of 1,000 m: state %d, message %r" % (state, message))
        grown = resident_kilobytes(app.process.pid) - before
        check(grown < 64 * 1024, "the server grew by %d kB over a refused text" % grown)

        # A page of 5 m by 5 m is more than the renderer may take: pdftoppm says "Out of
        # memory", writes a page of one pixel and ends with status 0; the job is refused.
        if os.access("/usr/bin/pdftoppm", os.X_OK):
            huge = os.path.join(folder, "huge.pdf")
            small_pdf(huge, (14400, 14400))
            state, message = printed(app, "receipt", read(huge), "application/pdf")
            check(state == JOB_ABORTED and "memory" in message,
                  "a PDF page too large to draw: state %d, message %r" % (state, message))

        # A serial port that cannot work is refused when the printer is added, not at its first job.
        for bad in ("serial:/tmp/ttyA?baud=abc", "serial:%s/no-such-port" % folder):
            done = app.run("add", "-d", "bad", "-m", DRIVER, "-v", bad, check_status=False)
            check(done.returncode != 0, "add with %s: status 0" % bad)
        check(read(app.log).decode(errors="replace").count("Not adding the printer") == 2,
              "the log does not say why the printers were not added")

        # Thousands of requested-attributes values are refused at once, not looked up.
        many = [(TAG_KEYWORD, "requested-attributes", "printer-name")] + \
            [(TAG_KEYWORD, "", "x-name-%d" % number) for number in range(5000)]
        status, _ = post(app.port, path, ipp_request(0x000B, uri, many))
        check(status == 0x0409, "Get-Printer-Attributes with 5,001 requested-attributes: status 0x%04x" % status)
        check(app.alive(), "the server ended on 5,001 requested-attributes")

        # PAPPL's own devices subcommand aborts without a DNS-SD daemon; this one lists the rest.
        app.run("devices")

        pages = ["/", "/receipt", "/receipt/config", "/receipt/jobs", "/receipt/media", "/receipt/printing",
                 "/receipt/supplies", "/receipt/delete", "/addprinter", "/network", "/security", "/logs",
                 "/logfile.txt", "/tls-install-crt", "/tls-new-crt", "/tls-new-csr", "/style.css",
                 "/nowhere", "/receipt/nowhere"]
        for page in pages:
            connection = http.client.HTTPConnection("127.0.0.1", app.port, timeout=HUNG_SECONDS)
            try:
                connection.request("GET", page)
                response = connection.getresponse()
                body = response.read()
            except (http.client.HTTPException, OSError) as error:
                fail("GET %s: %s; the server %s" % (page, error, "runs" if app.alive() else "has ended"))
            finally:
                connection.close()
            check(app.alive(), "the server ended on GET %s" % page)
            if response.status == 200 and page in ("/", "/receipt"):
                check(b"velkora-9 receipt printer application" in body, "GET %s has no footer" % page)
    finally:
        app.stop()
        serve.stop()
    return 0


def test_restart(tools, folder):
    home = os.path.join(folder, "home")
    app = App(tools, home)
    app.start()
    os.makedirs(os.path.join(folder, "out"))
    app.add_printer("front", "file://" + os.path.join(folder, "out"))
    app.add_printer("kitchen", "socket://127.0.0.1:9")
    app.run("modify", "-d", "kitchen", "-o", "print-quality-default=high")
    # Text settings as the shell hands over -o printer-location='Front counter' and the like.
    texts = {"printer-location": "Front counter", "printer-organization": "Velkora's \\ shop",
             "printer-organizational-unit": "Till 2"}
    for name, value in texts.items():
        app.run("modify", "-d", "front", "-o", "%s=%s" % (name, value))

    def check_texts(server, when):
        status, attributes = post(server.port, "/ipp/print/front", ipp_request(
            0x000B, server.uri("front"), [(TAG_KEYWORD, "requested-attributes" if not index else "", name)
                                          for index, name in enumerate(texts)]))
        got = {name: attributes.get(name) for name in texts}
        check(got == {name: [value] for name, value in texts.items()}, "%s the text settings are %r" % (when, got))

    check_texts(app, "after modify")
    app.stop(subcommand=True)

    # With no server, a subcommand says so and starts none of its own.
    done = app.run("printers", check_status=False)
    check(done.returncode != 0 and "no server is running" in done.stderr,
          "printers with no server: status %d, %r" % (done.returncode, done.stderr))
    check(not os.path.exists(os.path.join(home, "velkora-printer-app.sock"))
          or not can_connect_local(os.path.join(home, "velkora-printer-app.sock")),
          "printers with no server started one")

    again = App(tools, home)
    again.start()
    second = subprocess.run(again.command("server", "-o", "server-port=%d" % free_port()), capture_output=True,
                            text=True, timeout=HUNG_SECONDS, env=again.environment)
    check(second.returncode != 0 and "already running" in second.stderr,
          "a second server on one home: status %d, %r" % (second.returncode, second.stderr))
    listed = again.run("printers").stdout.split()
    check(sorted(listed) == ["front", "kitchen"], "after a restart the printers are %r" % listed)
    default = again.run("default").stdout.strip()
    check(default == "front", "after a restart the default printer is %r" % default)
    status, attributes = post(again.port, "/ipp/print/kitchen", ipp_request(
        0x000B, again.uri("kitchen"), [(TAG_KEYWORD, "requested-attributes", "print-quality-default")]))
    check(attributes.get("print-quality-default") == [5], "after a restart print-quality-default is %r"
          % attributes.get("print-quality-default"))
    check_texts(again, "after a restart")
    again.stop()

    state = os.path.join(home, "velkora-printer-app.state")
    check(os.path.exists(state), "no state file in --home")
    for damage in (b"\0\xff" * 500, b"<Printer\n<Printer>\n<Job 1\nDeviceURI", read(state)[:len(read(state)) // 2]):
        with open(state, "wb") as file:
            file.write(damage)
        damaged = App(tools, home)
        damaged.start()
        done = damaged.run("printers", check_status=False)
        check(done.returncode == 0, "printers after a damaged state file: %s" % done.stderr)
        damaged.stop()
    created_over_a_stop(tools, os.path.join(folder, "created"))
    created_as_it_stops(tools, os.path.join(folder, "stopping"))
    return 0


def idle_connection_ended(app):
    """A connection that sends nothing, ended by the server: a stopping one ends it within
    a second, after every other idle connection it has had as long."""
    with socket.create_connection(("127.0.0.1", app.port), timeout=HUNG_SECONDS) as idle:
        check(idle.recv(1) == b"", "the server wrote on a connection that sent nothing")


class ReceiptServer:
    """A server of the test's own with one printer, receipt, on a velkora-print serve;
    restart() starts it again on its home and port, close() ends what runs."""

    def __init__(self, tools, folder):
        os.makedirs(folder)
        self.tools, self.home = tools, os.path.join(folder, "home")
        self.serve = Serve(tools, os.path.join(folder, "received"))
        self.app = App(tools, self.home)
        try:
            self.app.start()
            self.app.add_printer("receipt", self.serve.device_uri())
        except BaseException:
            self.close()
            raise

    def order(self, folder, text):
        """A receipt's text in a file, and what the printer gets for it."""
        path = os.path.join(folder, "order.txt")
        with open(path, "w") as file:
            file.write(text)
        return path, print_reference(self.tools, folder, "order.bin", "text", path)

    def restart(self):
        self.app = App(self.tools, self.home, port=self.app.port)
        self.app.start()

    def close(self):
        try:
            self.app.stop()
        finally:
            self.serve.stop()


def created_as_it_stops(tools, folder):
    """A Create-Job answered just before the server stops, its document sent next on the
    same connection as CUPS's ipp backend sends it, once the stopping server has ended its
    idle connections: the server takes the document before it ends, and the job prints
    after the start."""
    with contextlib.closing(ReceiptServer(tools, folder)) as server:
        app = server.app
        text, expected = server.order(folder, "Order 8\nCake\t2.10\n")
        connection = http.client.HTTPConnection("127.0.0.1", app.port, timeout=HUNG_SECONDS)
        try:
            connection.request("POST", "/ipp/print/receipt", headers={"Content-Type": "application/ipp"},
                               body=ipp_request(CREATE_JOB, app.uri("receipt"), job_attributes=[
                                   (TAG_NAME, "job-uuid", "urn:uuid:%s" % uuid.uuid4())]))
            status, attributes = parse_ipp(connection.getresponse().read())
            check(status < 0x0400, "Create-Job: status 0x%04x" % status)
            job_id = attributes["job-id"][0]
            # As SIGTERM stops it, once the application has taken the signal.
            app.run("shutdown")
            # Two in turn: the connection of the Create-Job has idled through a second of
            # the stop as well.
            idle_connection_ended(app)
            idle_connection_ended(app)
            try:
                connection.request("POST", "/ipp/print/receipt", headers={"Content-Type": "application/ipp"},
                                   body=ipp_request(SEND_DOCUMENT, app.uri("receipt"), [
                                       (TAG_INTEGER, "job-id", job_id), (TAG_BOOLEAN, "last-document", b"\x01"),
                                       (TAG_MIME, "document-format", "text/plain")]) + read(text))
                status, _ = parse_ipp(connection.getresponse().read())
            except (http.client.HTTPException, OSError) as error:
                fail("Send-Document of a job made before the server stopped: %s" % (error or type(error).__name__))
            check(status < 0x0400, "Send-Document as the server stops: status 0x%04x" % status)
        finally:
            connection.close()
        app.ended("the stopping server")

        server.restart()
        state, message = wait_for_job(server.app, "receipt", job_id)
        check(state == JOB_COMPLETED, "the job made as the server stopped, after the start: state %d, %s"
              % (state, message))
        check(server.serve.next_job(0) == expected, "the job made as the server stopped printed other bytes")


def created_over_a_stop(tools, folder):
    """A job made by Create-Job, its document not come, as the server stops: the state
    lists it without a format, newest first. After the start it ends aborted (its document
    never came) and the older job listed after it, waiting on a paused printer, prints."""
    with contextlib.closing(ReceiptServer(tools, folder)) as server:
        app, home = server.app, server.home
        app.run("pause", "-d", "receipt")
        text, expected = server.order(folder, "Order 7\nBread\t3.20\n")
        waiting = submitted(app, "receipt", read(text), "text/plain")
        status, attributes = post(app.port, printer_path(app.uri("receipt")), ipp_request(
            CREATE_JOB, app.uri("receipt"), job_attributes=[(TAG_NAME, "job-uuid", "urn:uuid:%s" % uuid.uuid4())]))
        check(status < 0x0400, "Create-Job: status 0x%04x" % status)
        created = attributes["job-id"][0]
        wait_until(lambda: state_file_lists(home, [waiting, created]), "a state file that lists both jobs")
        app.stop()

        server.restart()
        app = server.app
        app.run("resume", "-d", "receipt")
        state, message = wait_for_job(app, "receipt", waiting)
        check(state == JOB_COMPLETED, "the job waiting at the stop, after the start: state %d, %s" % (state, message))
        check(server.serve.next_job(0) == expected, "the job waiting at the stop printed other bytes")
        state, message = job_state(app, "receipt", created)
        check(state == JOB_ABORTED, "the job whose document never came, after the start: state %d, %s"
              % (state, message))
        check("Bad Job definition" not in read(app.log).decode(errors="replace"), "the state's load refused a job")


class HeldPrinter:
    """A printer of the test's own on 127.0.0.1 with a small receive buffer: the first
    `held` connections are taken and not read until release() (a printer that stops
    reading), every other is read to its end. What each connection brought, in order."""

    def __init__(self, held=1):
        self.listener = socket.socket()
        self.listener.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 4096)
        self.listener.bind(("127.0.0.1", 0))
        self.listener.listen(16)
        self.port = self.listener.getsockname()[1]
        self.held = held
        self.released = threading.Event()
        self.lock = threading.Lock()
        self.connections = []
        self.ended = []
        threading.Thread(target=self.accept, daemon=True).start()

    def device_uri(self):
        return "socket://127.0.0.1:%d" % self.port

    def accept(self):
        while True:
            try:
                connection, _ = self.listener.accept()
            except OSError:
                return
            with self.lock:
                number = len(self.connections)
                self.connections.append(b"")
                self.ended.append(False)
            threading.Thread(target=self.take, args=(connection, number), daemon=True).start()

    def take(self, connection, number):
        with connection:
            if number < self.held:
                self.released.wait()
            while True:
                try:
                    piece = connection.recv(65536)
                except OSError:
                    piece = b""
                if not piece:
                    break
                with self.lock:
                    self.connections[number] += piece
        with self.lock:
            self.ended[number] = True

    def release(self):
        self.released.set()

    def received(self):
        with self.lock:
            return list(self.connections), list(self.ended)

    def stop(self):
        self.release()
        self.listener.close()


def cancel_job(app, name, job_id):
    status, _ = post(app.port, printer_path(app.uri(name)),
                     ipp_request(CANCEL_JOB, app.uri(name), [(TAG_INTEGER, "job-id", job_id)]))
    check(status < 0x0400, "Cancel-Job: status 0x%04x" % status)


def submitted(app, name, document, document_format):
    status, attributes = print_job(app, name, document, document_format)
    check(status < 0x0400, "Print-Job of %s: status 0x%04x" % (document_format, status))
    return attributes["job-id"][0]


def wait_for_state(app, name, job_id, states, what):
    wait_until(lambda: job_state(app, name, job_id)[0] in states, what)


def state_file_lists(home, job_ids):
    state = os.path.join(home, "velkora-printer-app.state")
    try:
        text = read(state).decode(errors="replace")
    except OSError:
        return False
    listed = set(int(found) for found in re.findall(r'^Job .*\bid="(\d+)"', text, re.M))
    return set(job_ids) <= listed


def long_job(tools, folder):
    """A job file of this printer's bytes, some 14 MB: more than the system's socket
    buffers on loopback take, so that a printer which stops reading holds its job."""
    tall = sample(tools, folder, "picture", "tall.png", 576, 6000)
    job = print_reference(tools, folder, "tall.bin", "image", "--center", tall) * 32
    path = os.path.join(folder, "long.bin")
    with open(path, "wb") as file:
        file.write(job)
    return path, job


def test_recovery(tools, folder):
    """kill -9 while a job is being sent and five wait: after a restart the cut job prints
    again from its start and the five follow by themselves, in order, without a new job.
    A job the printer had whole (as the record beside the state says) is not sent again."""
    printer = HeldPrinter(held=1)
    home = os.path.join(folder, "home")
    app = App(tools, home, ["max-length=50"])
    app.start()
    try:
        app.add_printer("receipt", printer.device_uri())
        long_path, long_bytes = long_job(tools, folder)
        jobs = [(long_path, JOB_FORMAT, long_bytes)]
        for number in range(5):
            text = os.path.join(folder, "order%d.txt" % number)
            with open(text, "w") as file:
                file.write("Order %d\nSoup\t4.00\n" % number)
            jobs.append((text, "text/plain", print_reference(tools, folder, "order%d.bin" % number, "text", text)))
        job_ids = [submitted(app, "receipt", read(document), document_format)
                   for document, document_format, _ in jobs]
        wait_for_state(app, "receipt", job_ids[0], (5,), "the first job to print")
        wait_until(lambda: printer.received()[0] and state_file_lists(home, job_ids),
                   "the printer's connection and a state file that lists every job")
        app.process.kill()
        app.process.wait()
        printer.release()
        wait_until(lambda: all(printer.received()[1]), "the cut connection to end")

        again = App(tools, home, ["max-length=50"], port=app.port)
        again.start()
        app = again
        for job_id in job_ids:
            state, message = wait_for_job(app, "receipt", job_id)
            check(state == JOB_COMPLETED, "job %d after the restart: state %d, %s" % (job_id, state, message))
        expected = b"".join(job for _, _, job in jobs)
        wait_until(lambda: all(printer.received()[1]) and len(b"".join(printer.received()[0][1:])) >= len(expected),
                   "the printer to read what it was sent")
        connections, _ = printer.received()
        after = b"".join(connections[1:])
        check(len(connections[0]) < len(jobs[0][2]), "the printer had the cut job whole before the kill")
        check(after == expected, "after the restart the printer got %d bytes (connections of %s), the six jobs "
              "make %d" % (len(after), [len(connection) for connection in connections], len(expected)))

        # The record says the next job's one send list reached the printer whole before
        # the server ended: it ends completed without a byte sent again.
        app.stop()
        receipt_id = max(job_ids) + 1
        text = jobs[1][0]
        with open(os.path.join(home, "velkora-printer-app.state.printer1.sent"), "w") as record:
            record.write("%d 1\n" % receipt_id)
        again = App(tools, home, port=app.port)
        again.start()
        app = again
        sent_before = len(b"".join(printer.received()[0]))
        job_id = submitted(app, "receipt", read(text), "text/plain")
        check(job_id == receipt_id, "the next job is %d, not %d" % (job_id, receipt_id))
        state, message = wait_for_job(app, "receipt", job_id)
        check(state == JOB_COMPLETED, "a job the printer had whole: state %d, %s" % (state, message))
        check(len(b"".join(printer.received()[0])) == sent_before, "a job the printer had whole was sent again")
    finally:
        app.stop()
        printer.stop()
    killed_after_answers(tools, os.path.join(folder, "answered"))
    return 0


def killed_after_answers(tools, folder):
    """kill -9 right after the server answered Print-Jobs, each on a connection of its own
    (the server saves its state when a connection wakes it, before the job is made): after
    the restart every job it answered successful-ok prints, also those it took after it
    last saved its state."""
    os.makedirs(folder)
    serve = Serve(tools, os.path.join(folder, "received"))
    home = os.path.join(folder, "home")
    app = App(tools, home)
    app.start()
    try:
        app.add_printer("receipt", serve.device_uri())
        state = os.path.join(home, "velkora-printer-app.state")
        wait_until(lambda: os.path.exists(state) and b"<Printer" in read(state), "a state file with the printer")
        expected, job_ids = [], []
        for number in range(5):
            text = os.path.join(folder, "order%d.txt" % number)
            with open(text, "w") as file:
                file.write("Order %d\nTea\t1.50\n" % number)
            expected.append(print_reference(tools, folder, "order%d.bin" % number, "text", text))
            job_ids.append(submitted(app, "receipt", read(text), "text/plain"))
        app.process.kill()
        app.process.wait()

        again = App(tools, home, port=app.port)
        again.start()
        app = again
        for job_id in job_ids:
            status, attributes = post(app.port, printer_path(app.uri("receipt")), ipp_request(
                GET_JOB_ATTRIBUTES, app.uri("receipt"), [(TAG_INTEGER, "job-id", job_id)]))
            check(status < 0x0400, "job %d, answered successful-ok before the kill, after the restart: "
                  "Get-Job-Attributes status 0x%04x" % (job_id, status))
            twice = [name for name, values in attributes.items() if len(values) > 1]
            check(not twice, "job %d after the restart lists %s more than once" % (job_id, twice))
            state, message = wait_for_job(app, "receipt", job_id)
            check(state == JOB_COMPLETED, "job %d after the restart: state %d, %s" % (job_id, state, message))
        # A job printing at the kill prints again whole; each arrives at least once.
        wait_until(lambda: len(serve.jobs()) >= len(job_ids), "the printer to save the jobs")
        arrived = [read(os.path.join(serve.folder, name)) for name in serve.jobs()]
        for number, job in enumerate(expected):
            check(job in arrived, "job %d (order %d) never arrived whole" % (job_ids[number], number))
    finally:
        try:
            app.stop()
        finally:
            serve.stop()


def test_stuck_printer(tools, folder):
    """A printer that stops reading: the job fails after -o write-timeout, Cancel-Job ends
    one within that time, and the job behind it prints."""
    printer = HeldPrinter(held=2)
    app = App(tools, os.path.join(folder, "home"), ["write-timeout=2", "max-length=50"])
    app.start()
    try:
        app.add_printer("receipt", printer.device_uri())
        long_path, _ = long_job(tools, folder)
        text = os.path.join(folder, "next.txt")
        with open(text, "w") as file:
            file.write("Next customer\n")
        stuck = submitted(app, "receipt", read(long_path), JOB_FORMAT)
        canceled = submitted(app, "receipt", read(long_path), JOB_FORMAT)
        following = submitted(app, "receipt", read(text), "text/plain")
        state, message = wait_for_job(app, "receipt", stuck)
        check(state == JOB_ABORTED and "part of the job" in message,
              "a job to a printer that stopped reading: state %d, %r" % (state, message))
        wait_for_state(app, "receipt", canceled, (5,), "the second job to print")
        cancel_job(app, "receipt", canceled)
        state, message = wait_for_job(app, "receipt", canceled)
        check(state in (JOB_CANCELED, JOB_ABORTED), "a cancelled job to a printer that stopped reading: state %d"
              % state)
        state, message = wait_for_job(app, "receipt", following)
        check(state == JOB_COMPLETED, "the job behind them: state %d, %s" % (state, message))
        wait_until(lambda: len(printer.received()[1]) == 3 and printer.received()[1][2], "the printer to read the job")
        connections, _ = printer.received()
        check(connections[-1] == print_reference(tools, folder, "next.bin", "text", text),
              "the job behind them did not arrive whole")
    finally:
        app.stop()
        printer.stop()
    return 0


def cupsd_folders(root):
    """A throwaway cupsd's folders in root and its cups-files.conf (its path): run as root,
    its filters and backends as lp, which must reach the scheduler's folders."""
    for sub in ("spool/tmp", "cache", "log", "state", "ppd"):
        os.makedirs(os.path.join(root, sub))
    path = root
    while path != "/":
        if path.startswith(tempfile.gettempdir() + "/"):
            os.chmod(path, 0o755)
        path = os.path.dirname(path)
    files_config = os.path.join(root, "cups-files.conf")
    with open(files_config, "w") as file:
        file.write("ServerRoot {0}\nCacheDir {0}/cache\nStateDir {0}/state\nRequestRoot {0}/spool\n"
                   "TempDir {0}/spool/tmp\nErrorLog {0}/log/error_log\nAccessLog {0}/log/access_log\n"
                   "PageLog {0}/log/page_log\nUser lp\nGroup lp\nSystemGroup root\nFileDevice No\n"
                   .format(root))
    return files_config


class Cupsd:
    """A throwaway cupsd on 127.0.0.1, its folders in root, run as root and its filters and
    backends as lp."""

    def __init__(self, tools, root, error_policy):
        files_config = cupsd_folders(root)
        self.root = root
        self.port = free_port()
        config = os.path.join(root, "cupsd.conf")
        with open(config, "w") as file:
            file.write("Listen 127.0.0.1:%d\nLogLevel debug\nBrowsing No\nWebInterface No\n"
                       "DefaultAuthType None\nErrorPolicy %s\nJobRetryInterval 2\nPreserveJobHistory Yes\n"
                       "<Location />\n  Order allow,deny\n  Allow from 127.0.0.1\n</Location>\n"
                       "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n"
                       % (self.port, error_policy))
        self.process = subprocess.Popen([tools.cupsd, "-f", "-c", config, "-s", files_config],
                                        stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        STARTED.append(self.process)
        wait_until(lambda: self.process.poll() is not None or can_connect(self.port), "cupsd to listen")
        if self.process.poll() is not None:
            fail("cupsd ended at start: %s" % self.process.stderr.read().decode(errors="replace"))

    def run(self, tool, *arguments):
        return run_tool([tool, "-h", "127.0.0.1:%d" % self.port] + list(arguments), tool).decode(errors="replace")

    def add_queue(self, name, uri):
        """An IPP Everywhere queue, once cupsd has made its PPD (it does so after lpadmin
        returns; until then the queue takes no raw job)."""
        self.run("lpadmin", "-p", name, "-E", "-v", uri, "-m", "everywhere")
        error_log = os.path.join(self.root, "log", "error_log")
        ppd = os.path.join(self.root, "ppd", name + ".ppd")
        wait_until(lambda: os.path.exists(ppd) or "PPD creation failed" in read(error_log).decode(errors="replace"),
                   "cupsd to make the PPD of " + name)
        check("PPD creation failed" not in read(error_log).decode(errors="replace"),
              "cupsd made no PPD of the printer: %s" % [line for line in read(error_log).decode(errors="replace")
                                                        .splitlines() if "PPD" in line])
        give_back_repaired_ppd(self, name, ppd)

    def stop(self):
        self.process.terminate()
        self.process.wait(timeout=HUNG_SECONDS)


def give_back_repaired_ppd(cupsd, name, ppd):
    """CUPS 2.4 writes the printer's mandatory job attributes into the PPD it makes with an
    extra quote (*cupsMandatory: ""job-uuid"), and no PPD reader takes the file then
    (lpoptions -l, lpadmin): the queue gets it back repaired, as an operator does. lpadmin -P
    returns once cupsd has taken it as the queue's."""
    text = read(ppd).decode(errors="replace")
    repaired = os.path.join(cupsd.root, name + ".ppd")
    with open(repaired, "w") as file:
        file.write(text.replace('*cupsMandatory: ""', '*cupsMandatory: "'))
    cupsd.run("lpadmin", "-p", name, "-P", repaired)


def tools_for_cups(tools):
    return tools.cupsd and all(shutil.which(tool) for tool in ("lpadmin", "lp", "lpstat"))


def job_identity():
    """lp's options for a job-uuid of its own: the printer lists job-uuid as mandatory, and
    an IPP Everywhere queue takes no job without one."""
    return ["-o", "job-uuid=urn:uuid:%s" % uuid.uuid4()]


def submitted_at_centre(cupsd, queue, *arguments):
    said = cupsd.run("lp", "-d", queue, *job_identity(), *arguments)
    found = re.search(r"request id is %s-(\d+)" % re.escape(queue), said)
    check(found is not None, "lp said: %s" % said)
    return int(found.group(1))


def centre_job_state(cupsd, queue, job_id):
    uri = "ipp://127.0.0.1:%d/printers/%s" % (cupsd.port, queue)
    status, attributes = post(cupsd.port, "/printers/" + queue,
                              ipp_request(GET_JOB_ATTRIBUTES, uri, [(TAG_INTEGER, "job-id", job_id)]))
    check(status < 0x0400, "Get-Job-Attributes at the centre: status 0x%04x" % status)
    return attributes["job-state"][0]


def centre_job_ended(cupsd, queue, job_id, what):
    """The state a centre's job ends in; one tried again and again never ends."""
    final = []

    def ended():
        state = centre_job_state(cupsd, queue, job_id)
        if state >= JOB_CANCELED:
            final.append(state)
        return bool(final)

    wait_until(ended, "the centre's job of %s to end (not tried again and again)" % what)
    return final[0]


# The smallest GIF: one white pixel.
GIF = b"GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\xff\xff\x00\x00\x00,\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02D\x01\x00;"


def test_cups(tools, folder):
    """lpadmin -m everywhere makes a PPD of the printer; a picture reaches the printer as
    velkora-print makes it, a text as a picture of it (CUPS makes PDF of text) or, sent
    raw, as the printer's own text; a document the printer cannot print, sent raw, ends
    cancelled or aborted at the centre, never completed, and is not tried again."""
    if not tools_for_cups(tools):
        return SKIPPED
    serve = Serve(tools, os.path.join(folder, "received"))
    app = App(tools, os.path.join(folder, "home"))
    app.start()
    cupsd = None
    try:
        app.add_printer("receipt", serve.device_uri())
        cupsd = Cupsd(tools, os.path.join(folder, "cups"), "retry-job")
        cupsd.add_queue("shop", app.uri("receipt"))
        options = cupsd.run("lpoptions", "-p", "shop", "-l")
        check("PageSize" in options and "80x200mm" in options and "Custom" in options,
              "lpoptions -l of the queue: %s" % options)

        picture = sample(tools, folder, "picture", "shop.png", 300, 120)
        text = os.path.join(folder, "shop.txt")
        with open(text, "w") as file:
            file.write("Thank you\n")
        submitted_at_centre(cupsd, "shop", picture)
        submitted_at_centre(cupsd, "shop", text)
        submitted_at_centre(cupsd, "shop", "-o", "raw", text)
        wait_until(lambda: len(serve.jobs()) >= 3, "the three jobs from CUPS to reach the printer", 180)
        picture_job, drawn_text_job, raw_text_job = (read(os.path.join(serve.folder, name))
                                                     for name in serve.jobs()[:3])
        check(picture_job == print_reference(tools, folder, "shop-picture.bin", "image", "--center", picture),
              "the PNG from CUPS is not velkora-print image --center's job: %r" % picture_job[:16])
        check(drawn_text_job.startswith(b"\x1b\x56\x00\x48") and drawn_text_job.endswith(b"\r\n" * 8),
              "the text from CUPS, made PDF there, is no raster job of this printer: %r" % drawn_text_job[:16])
        check(raw_text_job == print_reference(tools, folder, "shop.bin", "text", text),
              "the text sent raw is not velkora-print text's job: %r" % raw_text_job[:64])

        # The shop refuses them in its answer to their document (CUPS's ipp backend sends
        # Create-Job, then Send-Document), and the centre's log gives the shop's reason; they
        # were taken and then aborted at the shop, and only the shop knew why.
        error_log = os.path.join(cupsd.root, "log", "error_log")
        for name, content in (("shop.gif", GIF), ("shop.dat", b"\0\1\2 no known signature\n")):
            path = os.path.join(folder, name)
            with open(path, "wb") as file:
                file.write(content)
            job_id = submitted_at_centre(cupsd, "shop", "-o", "raw", path)
            centre_job_ended(cupsd, "shop", job_id, name)
            said = [line for line in read(error_log).decode(errors="replace").splitlines()
                    if "[Job %d] Send-Document: client-error-document-format-not-supported (%s, " % (job_id, name)
                    in line and "not a job this printer reads" in line]
            check(said, "the centre's log does not give the shop's refusal of %s" % name)
        check(len(serve.jobs()) == 3, "a refused job reached the printer: %s" % serve.jobs())

    finally:
        if cupsd:
            cupsd.stop()
        app.stop()
        serve.stop()
    return 0


def marked_png(path, number):
    """A grey picture 160 x 24 that carries number in its bars: sixteen bits, one a block of
    ten dots, black for a one, and a black frame."""
    width, height = 160, 24
    rows = []
    for y in range(height):
        row = bytearray(b"\xff" * width)
        for x in range(width):
            if y in (0, height - 1) or x in (0, width - 1) or (3 < y < height - 4 and number >> (x // 10) & 1):
                row[x] = 0
        rows.append(b"\0" + bytes(row))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    with open(path, "wb") as file:
        file.write(b"\x89PNG\r\n\x1a\n")
        file.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 0, 0, 0, 0)))
        file.write(chunk(b"IDAT", zlib.compress(b"".join(rows))))
        file.write(chunk(b"IEND", b""))


# The fleet: shops, each a printer application with velkora-print serve as its printer,
# behind one central cupsd. Bounded so that a loaded 2-core machine runs it in well under
# its timeout.
FLEET_SHOPS = 3
FLEET_JOBS = 300
# The shop whose application is stopped mid-run, and how many of its jobs it prints first.
STOPPED_SHOP, PRINTED_BEFORE_STOP = 1, 20


def queued_jobs(cupsd, queue):
    return [line for line in cupsd.run("lpstat", "-o", queue).splitlines() if line.strip()]


def test_fleet(tools, folder):
    if not tools_for_cups(tools):
        return SKIPPED
    shops, cupsd = [], None
    try:
        for number in range(FLEET_SHOPS):
            shop = os.path.join(folder, "shop%d" % number)
            serve = Serve(tools, os.path.join(shop, "received"))
            app = App(tools, os.path.join(shop, "home"))
            app.start()
            app.add_printer("receipt", serve.device_uri())
            shops.append((app, serve))
        cupsd = Cupsd(tools, os.path.join(folder, "cups"), "retry-job")
        for number, (app, _) in enumerate(shops):
            cupsd.add_queue("shop%d" % number, app.uri("receipt"))

        # Every job marked with its number, so each shop's jobs are told apart byte for byte.
        documents = os.path.join(folder, "documents")
        os.makedirs(documents)
        expected = [[] for _ in shops]
        submitted = []
        for number in range(FLEET_JOBS):
            shop = number % FLEET_SHOPS
            if number % 2:
                document = os.path.join(documents, "%d.png" % number)
                marked_png(document, number)
                job = print_reference(tools, documents, "%d.bin" % number, "image", "--center", document)
            else:
                document = os.path.join(documents, "%d.txt" % number)
                with open(document, "w") as file:
                    file.write("Order %d for shop %d\nCoffee\t2.50\n" % (number, shop))
                job = print_reference(tools, documents, "%d.bin" % number, "text", document)
            expected[shop].append(job)
            submitted.append((shop, document))
        # The shop stopped as soon as it has printed a few, while jobs go on being sent:
        # those sent after must all wait at the centre.
        started = time.monotonic()

        app, serve = shops[STOPPED_SHOP]
        queue = "shop%d" % STOPPED_SHOP
        sent_after_stop = None
        for shop, document in submitted:
            # A receipt's text goes raw, as the shop's own text; CUPS would make a PDF of it.
            raw = ["-o", "raw"] if document.endswith(".txt") else []
            cupsd.run("lp", "-d", "shop%d" % shop, "-t", os.path.basename(document), *job_identity(), *raw, document)
            if sent_after_stop is None and len(serve.jobs()) >= PRINTED_BEFORE_STOP:
                app.stop()
                sent_after_stop = 0
            elif sent_after_stop is not None and shop == STOPPED_SHOP:
                sent_after_stop += 1
        if sent_after_stop is None:
            wait_until(lambda: len(serve.jobs()) >= PRINTED_BEFORE_STOP, "the shop to print its first jobs")
            app.stop()
            sent_after_stop = 0
        waiting = len(queued_jobs(cupsd, queue))
        check(waiting > 0 and waiting >= sent_after_stop,
              "%d jobs wait at the centre for the stopped shop, %d were sent to it after it stopped"
              % (waiting, sent_after_stop))
        # What the centre shows: the queue enabled, its jobs waiting, its message the
        # backend's last word (that the printer may not exist or is unavailable, once it
        # has tried to connect).
        status = cupsd.run("lpstat", "-l", "-p", queue).splitlines()
        print("while the shop is down %d jobs wait, lpstat -l -p says:\n%s" % (waiting, "\n".join(status[:2])))
        check("enabled" in status[0], "the stopped shop's central queue is no longer enabled: %s" % status[0])
        check(len(queued_jobs(cupsd, queue)) == waiting, "jobs left the central queue while their shop was down")
        restarted = App(tools, app.home, port=app.port)
        restarted.start()
        shops[STOPPED_SHOP] = (restarted, serve)

        # However slow the machine, jobs keep going out: only a queue that stops moving fails.
        for number in range(FLEET_SHOPS):
            queue = "shop%d" % number
            left = len(queued_jobs(cupsd, queue))
            while left:
                wait_until(lambda: len(queued_jobs(cupsd, queue)) < left, "%s's central queue to move, %d jobs in it"
                           % (queue, left))
                left = len(queued_jobs(cupsd, queue))
        print("%d jobs through %d shops in %.0f s" % (FLEET_JOBS, FLEET_SHOPS, time.monotonic() - started))
        for number, (_, serve) in enumerate(shops):
            received = sorted(read(os.path.join(serve.folder, name)) for name in serve.jobs())
            lost = [job for job in expected[number] if job not in received]
            twice = len(received) - len(set(received))
            check(not lost and not twice and received == sorted(expected[number]),
                  "shop%d received %d jobs for %d sent: %d lost or changed, %d printed twice"
                  % (number, len(received), len(expected[number]), len(lost), twice))
    finally:
        if cupsd:
            cupsd.stop()
        for app, serve in shops:
            app.stop()
            serve.stop()
    return 0


GROUPS = {
    "IppEverywhere": test_ipp_everywhere,
    "JobsMatch": test_jobs_match,
    "Hostile": test_hostile,
    "Restart": test_restart,
    "Cups": test_cups,
    "Fleet": test_fleet,
    "Recovery": test_recovery,
    "StuckPrinter": test_stuck_printer,
}


def main():
    parser = argparse.ArgumentParser()
    for tool in ("app", "print", "filter", "samples", "ipptool", "cupsd", "ppd-dir"):
        parser.add_argument("--" + tool, default="")
    parser.add_argument("group", choices=sorted(GROUPS))
    tools = parser.parse_args()
    folder = tempfile.mkdtemp(prefix="velkora-printer-app-")
    try:
        with processes_ended():
            status = GROUPS[tools.group](tools, folder)
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    if status == SKIPPED:
        print("skipped: a tool this group needs is missing")
    sys.exit(status)


if __name__ == "__main__":
    main()
