#!/usr/bin/env python3
"""velkora-printer-app under load: many clients and many jobs at once on one printer, a
velkora-print serve on 127.0.0.1, and a client of the test's own that speaks IPP over
HTTP/1.1 (no CUPS in between). One group of cases a run, named on the command line:

  Bursts         Print-Jobs back to back (PNG, JPEG, PWG raster, text, job files mixed), from
                 one client and from many at once: every job completed, each arrives once,
                 whole and in the order it was accepted; Get-Printer-Attributes answered
                 throughout. PWG raster jobs from several clients while another raster job
                 prints: each is taken at once and waits its turn
  ManyJobs       jobs one after another, each waiting for the one before: each arrives once,
                 completed jobs beyond the printer's limit leave Get-Jobs and the state file,
                 and resident memory stops growing
  StopUnderLoad  SIGTERM, and the shutdown subcommand, while clients go on sending jobs: the
                 server ends with status 0, and every job it accepted prints exactly once,
                 before the stop or after a restart

The sizes are options, so that load-figures.sh runs the same cases at full size; --figures
FILE appends what was measured there (times, never checked here) as name=value lines."""

import argparse
import concurrent.futures
import http.client
import os
import socket
import statistics
import sys
import tempfile
import threading
import time

# The harness is imported from beside this file, and no bytecode is left in the source tree.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import printerAppTest as harness  # noqa: E402
from printerAppTest import (HUNG_SECONDS, JOB_COMPLETED, JOB_FORMAT, PRINT_JOB, TAG_INTEGER,  # noqa: E402
                            TAG_KEYWORD, TAG_MIME, App, Serve, check, fail, ipp_request, parse_ipp, read)

GET_JOBS, GET_PRINTER_ATTRIBUTES = 0x000A, 0x000B
# What a server may answer for a job it cannot take at that moment: the job is refused,
# and must not print.
BUSY_STATUSES = {0x0502: "server-error-service-unavailable", 0x0505: "server-error-temporary-error",
                 0x0506: "server-error-not-accepting-jobs", 0x0507: "server-error-busy"}
# PAPPL's default for max-completed-jobs, and how long it keeps a completed job beyond it.
MAX_COMPLETED_JOBS = 100
KEPT_SECONDS = 60
PRINTER = "receipt"
# The stream a stop meets: clients sending jobs back to back, no more than this many in all
# (what one restart then prints).
STOP_CLIENTS, STOP_STREAM = 4, 300
# How many jobs wait to print when the server is stopped.
STOP_QUEUE = 30


class Document:
    """One document a job sends, and the bytes the printer must receive for it."""

    def __init__(self, number, document_format, data, expected):
        self.number = number
        self.format = document_format
        self.data = data
        self.expected = expected

    def describe(self):
        return "document %d (%s)" % (self.number, self.format)


def make_document(tools, folder, number):
    """A document of one of the five kinds the printer takes, told apart from every other
    number's by its content."""
    name = os.path.join(folder, str(number))
    kind = number % 5
    if kind == 0:
        harness.marked_png(name + ".png", number)
        expected = harness.print_reference(tools, folder, "%d.ref" % number, "image", "--center", name + ".png")
        return Document(number, "image/png", read(name + ".png"), expected)
    if kind == 1:
        photo = harness.sample(tools, folder, "picture", "%d.jpg" % number, 120 + number, 40)
        expected = harness.print_reference(tools, folder, "%d.ref" % number, "image", "--center", photo)
        return Document(number, "image/jpeg", read(photo), expected)
    if kind == 2:
        page = harness.sample(tools, folder, "raster", "%d.pwg" % number, "pwg", harness.ROLL_DOTS, 10 + number)
        return Document(number, "image/pwg-raster", read(page), harness.filter_reference(tools, page))
    with open(name + ".txt", "w") as file:
        file.write("Order %d\nCoffee\t2.50\nTotal\t%d.00\n" % (number, number))
    expected = harness.print_reference(tools, folder, "%d.ref" % number, "text", name + ".txt")
    if kind == 3:
        return Document(number, "text/plain", read(name + ".txt"), expected)
    return Document(number, JOB_FORMAT, expected, expected)


def make_documents(tools, folder, numbers):
    os.makedirs(folder, exist_ok=True)
    with concurrent.futures.ThreadPoolExecutor(4) as pool:
        return list(pool.map(lambda number: make_document(tools, folder, number), numbers))


class Client:
    """One client on a connection of its own, kept open from request to request."""

    def __init__(self, app):
        self.app = app
        self.path = "/ipp/print/" + PRINTER
        self.connection = http.client.HTTPConnection("127.0.0.1", app.port, timeout=HUNG_SECONDS)

    def request(self, operation, attributes=(), document=b""):
        body = ipp_request(operation, self.app.uri(PRINTER), attributes) + document
        try:
            self.connection.request("POST", self.path, body=body, headers={"Content-Type": "application/ipp"})
            response = self.connection.getresponse()
            data = response.read()
        except ConnectionRefusedError:
            raise
        except (OSError, http.client.HTTPException) as error:
            # The next request opens the connection again.
            self.connection.close()
            state = "still runs" if self.app.alive() else "has ended with status %s" % self.app.process.poll()
            raise ConnectionError("no answer to IPP operation 0x%04x (%s); the server %s"
                                  % (operation, error or type(error).__name__, state)) from error
        return parse_ipp(data)

    def print_job(self, document):
        return self.request(PRINT_JOB, [(TAG_MIME, "document-format", document.format)], document.data)

    def jobs(self, which, *names):
        """Get-Jobs: the values of names, a list per name, for the jobs which-jobs selects."""
        requested = [(TAG_KEYWORD, "requested-attributes" if not index else "", name)
                     for index, name in enumerate(("job-id",) + names)]
        status, attributes = self.request(GET_JOBS, [(TAG_KEYWORD, "which-jobs", which)] + requested)
        check(status < 0x0400, "Get-Jobs which-jobs=%s: status 0x%04x" % (which, status))
        return [attributes.get(name, []) for name in ("job-id",) + names]

    def close(self):
        self.connection.close()


class Accepted:
    """The jobs the server answered with a job-id, when each was sent and answered, and the
    requests whose answer was lost, which may or may not have made a job."""

    def __init__(self):
        self.lock = threading.Lock()
        self.jobs = {}
        self.unanswered = []
        self.refused = {}
        self.errors = []

    def send(self, client, document):
        """Print-Job, once."""
        sent = time.monotonic()
        try:
            status, attributes = client.print_job(document)
        except ConnectionRefusedError:
            # Nothing was sent: no server listens any more.
            return False
        except (OSError, http.client.HTTPException):
            with self.lock:
                self.unanswered.append(document)
            return False
        answered = time.monotonic()
        with self.lock:
            if status < 0x0400 and "job-id" in attributes:
                self.jobs[attributes["job-id"][0]] = (document, sent, answered)
            elif status in BUSY_STATUSES:
                self.refused[BUSY_STATUSES[status]] = self.refused.get(BUSY_STATUSES[status], 0) + 1
            else:
                self.errors.append("Print-Job of %s: status 0x%04x %s" % (
                    document.describe(), status, attributes.get("status-message", [""])[0]))
        return True


def run_clients(count, work):
    """work(index) on count threads started at once; the first failure a thread met."""
    barrier = threading.Barrier(count)
    failures = []

    def thread_main(index):
        try:
            barrier.wait(HUNG_SECONDS)
            work(index)
        except BaseException as error:  # a check() in a thread ends the thread, not the test
            failures.append("client %d: %s" % (index, error if not isinstance(error, SystemExit) else "failed"))

    threads = [threading.Thread(target=thread_main, args=(index,)) for index in range(count)]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    return failures


class Watch:
    """Get-Printer-Attributes asked again and again on a connection of its own while the
    load runs: every request must be answered."""

    def __init__(self, app):
        self.client = Client(app)
        self.stopping = threading.Event()
        self.latencies = []
        self.errors = []
        self.thread = threading.Thread(target=self.loop)
        self.thread.start()

    def loop(self):
        while not self.stopping.is_set():
            asked = time.monotonic()
            try:
                status, _ = self.client.request(GET_PRINTER_ATTRIBUTES,
                                                [(TAG_KEYWORD, "requested-attributes", "printer-state")])
            except (OSError, http.client.HTTPException) as error:
                self.errors.append("no answer: %s" % error)
                continue
            except SystemExit:
                self.errors.append("an answer that is no IPP response")
                continue
            self.latencies.append(time.monotonic() - asked)
            if status >= 0x0400:
                self.errors.append("status 0x%04x" % status)
            self.stopping.wait(0.05)

    def stop(self):
        self.stopping.set()
        self.thread.join()
        self.client.close()
        check(not self.errors, "Get-Printer-Attributes under load: %d of %d requests failed, the first: %s"
              % (len(self.errors), len(self.errors) + len(self.latencies), self.errors[0] if self.errors else ""))
        check(self.latencies, "Get-Printer-Attributes was never answered under load")
        return self.latencies


def wait_for_jobs_to_end(app):
    """Until no job is left pending or printing; only a queue that stops moving fails."""
    client = Client(app)
    try:
        left = len(client.jobs("not-completed")[0])
        while left:
            moved = []

            def fewer():
                moved.append(len(client.jobs("not-completed")[0]))
                return moved[-1] < left

            harness.wait_until(fewer, "the printer's queue to move, %d jobs in it" % left)
            left = moved[-1]
        ids, states, messages = client.jobs("completed", "job-state", "job-state-message")
        return {job_id: (state, message) for job_id, state, message in zip(ids, states, messages)}
    finally:
        client.close()


def job_number(name):
    return int(name.split(".")[0])


def saved_files(serve):
    """The jobs velkora-print serve has saved, whole or cut short, in the order they came."""
    return sorted((name for name in os.listdir(serve.folder) if name.endswith(".bin")), key=job_number)


def wait_for_printer(serve, expected_bytes, skip=0):
    """Until serve holds nothing half-received and at least expected_bytes beyond the first
    skip files. The printer may take its jobs well after the server has written them; only
    a printer that stops saving ends the wait, and what is there is then compared as it is."""
    saved, deadline = -1, 0
    while True:
        names = os.listdir(serve.folder)
        size = sum(os.path.getsize(os.path.join(serve.folder, name)) for name in saved_files(serve)[skip:])
        if size >= expected_bytes and not any(name.endswith(".receiving") for name in names):
            return
        if size != saved:
            saved, deadline = size, time.monotonic() + HUNG_SECONDS
        elif time.monotonic() > deadline:
            return
        time.sleep(0.05)


def received(serve, skip=0):
    """The bytes the printer received in the files after the first skip, end to end, and
    which file each piece came from."""
    stream, pieces = b"", []
    for name in saved_files(serve)[skip:]:
        pieces.append((len(stream), name))
        stream += read(os.path.join(serve.folder, name))
    return stream, pieces


def split_into_jobs(stream, pieces, documents):
    """The documents whose bytes follow each other in stream, taken greedily, the longest
    match first; the offset and what was found where no document's bytes begin."""
    by_start = {}
    for document in documents:
        by_start.setdefault(document.expected[:16], []).append(document)
    found, offset = [], 0
    while offset < len(stream):
        matches = [document for document in by_start.get(stream[offset:offset + 16], [])
                   if stream.startswith(document.expected, offset)]
        if not matches:
            name = [name for start, name in pieces if start <= offset][-1]
            cut = " (a file the printer saved as cut short)" if ".partial" in name else ""
            after = "after %s" % found[-1].describe() if found else "at the start"
            return found, "at byte %d of the printer's stream, in %s%s, %s: %d bytes that begin no whole job " \
                "(a job cut short, or two mixed)" % (offset, name, cut, after, len(stream) - offset)
        document = max(matches, key=lambda match: len(match.expected))
        found.append(document)
        offset += len(document.expected)
    return found, None


def check_arrivals(serve, accepted, skip=0, what="the burst"):
    """Every accepted job arrived exactly once, whole, and after every job that was answered
    before it was sent (for one client: in job-id order)."""
    jobs = accepted.jobs
    wait_for_printer(serve, sum(len(document.expected) for document, _, _ in jobs.values()), skip)
    stream, pieces = received(serve, skip)
    job_of = {document.number: job_id for job_id, (document, _, _) in jobs.items()}
    found, broken = split_into_jobs(stream, pieces, [document for document, _, _ in jobs.values()])
    arrived = [job_of[document.number] for document in found]
    seen = set()
    for place, job_id in enumerate(arrived):
        check(job_id not in seen, "%s: job %d (%s) arrived twice; the second time as whole job %d of %d"
              % (what, job_id, jobs[job_id][0].describe(), place + 1, len(arrived)))
        seen.add(job_id)
    missing = sorted(set(jobs) - seen)
    check(not broken, "%s: %s; %d whole jobs before it, %d accepted jobs not yet seen, the first job %s"
          % (what, broken, len(arrived), len(missing), missing[0] if missing else "-"))
    check(not missing, "%s: %d of %d accepted jobs never arrived: %s" % (
        what, len(missing), len(jobs), ", ".join("job %d (%s)" % (job_id, jobs[job_id][0].describe())
                                                   for job_id in missing[:10])))
    for place, later in enumerate(arrived):
        for earlier in arrived[place + 1:]:
            check(jobs[earlier][2] >= jobs[later][1],
                  "%s: job %d (%s) arrived before job %d (%s), which had been accepted before job %d was sent"
                  % (what, later, jobs[later][0].describe(), earlier, jobs[earlier][0].describe(), later))


def check_completed(states, accepted, what, trimmed=False):
    """Every accepted job ended completed; with trimmed, a job no longer listed was removed
    among the oldest completed jobs (once nothing is left to print)."""
    for job_id, (document, _, _) in sorted(accepted.jobs.items()):
        if trimmed and job_id not in states:
            continue
        state, message = states.get(job_id, (0, "not listed"))
        check(state == JOB_COMPLETED, "%s: job %d (%s) ended in state %d: %s"
              % (what, job_id, document.describe(), state, message))


def printing_app(tools, folder, name):
    serve = Serve(tools, os.path.join(folder, name, "received"))
    app = App(tools, os.path.join(folder, name, "home"))
    app.start()
    app.add_printer(PRINTER, serve.device_uri())
    return app, serve


def add_figure(tools, name, value):
    if tools.figures:
        with open(tools.figures, "a") as file:
            file.write("%s=%s\n" % (name, value))


class SlowRasterJob:
    """A PWG raster Print-Job whose client sends the first half of its page and the rest
    only when told: the printer prints it from the connection in the meantime."""

    def __init__(self, app, document):
        body = ipp_request(PRINT_JOB, app.uri(PRINTER), [(TAG_MIME, "document-format", document.format)])
        body += document.data
        self.rest = body[len(body) - len(document.data) // 2:]
        self.connection = socket.create_connection(("127.0.0.1", app.port), timeout=HUNG_SECONDS)
        self.connection.sendall(("POST /ipp/print/%s HTTP/1.1\r\nHost: 127.0.0.1:%d\r\n"
                                 "Content-Type: application/ipp\r\nContent-Length: %d\r\n\r\n"
                                 % (PRINTER, app.port, len(body))).encode() + body[:len(body) - len(self.rest)])

    def finish(self):
        """The rest of the page, and the answer's status and job-id."""
        try:
            self.connection.sendall(self.rest)
            response = http.client.HTTPResponse(self.connection)
            response.begin()
            status, attributes = parse_ipp(response.read())
        finally:
            self.close()
        check(status < 0x0400, "the raster job sent slowly: status 0x%04x" % status)
        return attributes["job-id"][0]

    def close(self):
        self.connection.close()


def test_raster_queue(tools, folder):
    """While a PWG raster job prints from its client's connection, PWG raster jobs from
    several clients are each taken at once, not refused as busy, and print once, whole,
    after it and in the order they were taken."""
    clients, share = 8, 5
    # Every fifth document is a PWG raster page.
    documents = make_documents(tools, os.path.join(folder, "raster"), range(2, 5 * (clients * share + 1), 5))
    app, serve = printing_app(tools, folder, "raster-shop")
    slow = None
    try:
        watcher = Client(app)
        slow = SlowRasterJob(app, documents[-1])
        sent = time.monotonic()
        harness.wait_until(lambda: 5 in watcher.jobs("not-completed", "job-state")[1],
                           "the slow raster job to print")
        accepted = Accepted()

        def send_share(index):
            client = Client(app)
            try:
                for document in documents[index:-1:clients]:
                    accepted.send(client, document)
            finally:
                client.close()

        failures = run_clients(clients, send_share)
        what = "%d raster jobs from %d clients while a raster job prints" % (clients * share, clients)
        check(not failures, "%s: %s" % (what, "; ".join(failures[:5])))
        check(not accepted.errors and not accepted.refused and not accepted.unanswered,
              "%s: %s, refused %r, %d unanswered" % (what, "; ".join(accepted.errors[:5]), accepted.refused,
                                                     len(accepted.unanswered)))
        states = watcher.jobs("not-completed", "job-state")[1]
        check(states.count(5) == 1 and len(states) == clients * share + 1,
              "%s: the queue holds %d jobs in the states %s" % (what, len(states), states))
        accepted.jobs[slow.finish()] = (documents[-1], sent, time.monotonic())
        watcher.close()
        check_completed(wait_for_jobs_to_end(app), accepted, what)
        check_arrivals(serve, accepted, 0, what)
    finally:
        # A server that shuts down waits for the client still sending.
        if slow:
            slow.close()
        try:
            app.stop()
        finally:
            serve.stop()


def test_bursts(tools, folder):
    test_raster_queue(tools, folder)
    documents = make_documents(tools, os.path.join(folder, "documents"), range(tools.burst))
    app, serve = printing_app(tools, folder, "shop")
    watch = Watch(app)
    try:
        for burst in range(tools.bursts):
            for clients in (1, tools.clients):
                what = "burst %d of %d jobs from %d clients" % (burst + 1, tools.burst, clients)
                skip = len(saved_files(serve))
                accepted = Accepted()

                def send_share(index):
                    client = Client(app)
                    try:
                        for document in documents[index::clients]:
                            accepted.send(client, document)
                    finally:
                        client.close()

                started = time.monotonic()
                failures = run_clients(clients, send_share)
                check(not failures, "%s: %s" % (what, "; ".join(failures[:5])))
                check(not accepted.errors, "%s: %s" % (what, "; ".join(accepted.errors[:5])))
                check(not accepted.unanswered, "%s: %d Print-Jobs had no answer"
                      % (what, len(accepted.unanswered)))
                # Only beyond what the shops send at once may a job be refused as busy.
                check(not accepted.refused or clients > 50, "%s: refused %r" % (what, accepted.refused))
                check_completed(wait_for_jobs_to_end(app), accepted, what)
                add_figure(tools, "burst_seconds_%d_clients" % clients, "%.2f" % (time.monotonic() - started))
                add_figure(tools, "burst_refused_%d_clients" % clients, sum(accepted.refused.values()))
                check_arrivals(serve, accepted, skip, what)
                check(app.alive(), "the server ended after %s" % what)
        latencies = watch.stop()
        add_figure(tools, "get_printer_attributes_median_ms", "%.1f" % (1000 * statistics.median(latencies)))
        add_figure(tools, "get_printer_attributes_max_ms", "%.1f" % (1000 * max(latencies)))
        add_figure(tools, "get_printer_attributes_asked", len(latencies))
    finally:
        watch.stopping.set()
        app.stop()
        serve.stop()
    return 0


def resident_kilobytes(pid):
    """What the process holds in memory now (VmRSS), not its peak."""
    with open("/proc/%d/status" % pid) as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    fail("no VmRSS for process %d" % pid)


def runs_under_sanitizer(pid):
    with open("/proc/%d/maps" % pid) as maps:
        return any("libasan" in line or "libtsan" in line for line in maps)


def job_lines(state_file):
    with open(state_file, errors="replace") as file:
        return sum(line.startswith("Job ") for line in file)


def wait_for_job(client, job_id):
    """The job's state and message once it has ended, asked at once and then less often:
    a wait as short as the job, bounded for a job that hangs."""
    deadline, pause = time.monotonic() + HUNG_SECONDS, 0.001
    while time.monotonic() < deadline:
        status, attributes = client.request(harness.GET_JOB_ATTRIBUTES, [(TAG_INTEGER, "job-id", job_id)])
        check(status < 0x0400, "Get-Job-Attributes of job %d: status 0x%04x" % (job_id, status))
        if attributes["job-state"][0] >= harness.JOB_CANCELED:
            return attributes["job-state"][0], attributes.get("job-state-message", [""])[0]
        time.sleep(pause)
        pause = min(2 * pause, 0.02)
    fail("timed out waiting for job %d to end" % job_id)


def test_many_jobs(tools, folder):
    os.makedirs(os.path.join(folder, "documents"))
    document = make_document(tools, os.path.join(folder, "documents"), 3)
    app, serve = printing_app(tools, folder, "shop")
    state_file = os.path.join(app.home, "velkora-printer-app.state")
    client = Client(app)
    try:
        early_point = tools.jobs // 5
        resident = {}
        times = []
        for number in range(1, tools.jobs + 1):
            started = time.monotonic()
            status, attributes = client.print_job(document)
            check(status < 0x0400, "job %d of %d: Print-Job status 0x%04x" % (number, tools.jobs, status))
            state, message = wait_for_job(client, attributes["job-id"][0])
            check(state == JOB_COMPLETED, "job %d of %d ended in state %d: %s"
                  % (attributes["job-id"][0], tools.jobs, state, message))
            times.append(time.monotonic() - started)
            if number in (early_point, tools.jobs):
                resident[number] = resident_kilobytes(app.process.pid)
        last_done = time.monotonic()
        fifth = max(1, tools.jobs // 5)
        add_figure(tools, "ms_per_job_first_%d" % fifth, "%.1f" % (1000 * statistics.mean(times[:fifth])))
        add_figure(tools, "ms_per_job_last_%d" % fifth, "%.1f" % (1000 * statistics.mean(times[-fifth:])))
        add_figure(tools, "resident_kb_after_%d" % early_point, resident[early_point])
        add_figure(tools, "resident_kb_after_%d" % tools.jobs, resident[tools.jobs])

        wait_for_printer(serve, len(document.expected) * tools.jobs)
        stream, pieces = received(serve)
        found, broken = split_into_jobs(stream, pieces, [document])
        check(not broken, "%d jobs one after another: %s" % (tools.jobs, broken))
        check(len(found) == tools.jobs, "%d jobs one after another: the printer received %d"
              % (tools.jobs, len(found)))

        # The memory a job takes is given back: past the first jobs, the server does not
        # grow with the number of jobs. A sanitizer holds freed memory back on purpose, so
        # there the figure is only shown.
        grown = resident[tools.jobs] - resident[early_point]
        print("resident memory after %d jobs %d kB, after %d jobs %d kB" % (
            early_point, resident[early_point], tools.jobs, resident[tools.jobs]))
        if not runs_under_sanitizer(app.process.pid):
            check(grown < 5 * 1024, "the server grew by %d kB from job %d to job %d" % (grown, early_point, tools.jobs))

        # Completed jobs beyond the limit are removed once KEPT_SECONDS old: by then every
        # job is that old, and at most the limit are left, in Get-Jobs and in the state file.
        deadline = time.monotonic() + KEPT_SECONDS + 90
        while True:
            listed, kept = len(client.jobs("completed")[0]), job_lines(state_file)
            if listed <= MAX_COMPLETED_JOBS and kept <= MAX_COMPLETED_JOBS:
                break
            check(time.monotonic() < deadline, "%d s after the last of %d jobs, Get-Jobs lists %d completed jobs "
                  "and the state file %d, for a limit of %d" % (KEPT_SECONDS + 90, tools.jobs, listed, kept,
                                                               MAX_COMPLETED_JOBS))
            time.sleep(1)
        add_figure(tools, "seconds_until_trimmed", "%.0f" % (time.monotonic() - last_done))
    finally:
        client.close()
        app.stop()
        serve.stop()
    return 0


def stop_under_load(tools, app, serve, documents, subcommand):
    """Clients send jobs while the server is stopped; then it is started again on the same
    home, and prints what it kept."""
    what = "%s under load" % ("the shutdown subcommand" if subcommand else "SIGTERM")
    accepted = Accepted()
    stopping, sent_all = threading.Event(), threading.Event()
    turn = iter(range(STOP_STREAM))
    turn_lock = threading.Lock()

    def keep_sending(index):
        client = Client(app)
        try:
            while not stopping.is_set():
                with turn_lock:
                    number = next(turn, None)
                if number is None:
                    sent_all.set()
                    break
                if not accepted.send(client, documents[number % len(documents)]):
                    stopping.wait(0.05)
        finally:
            client.close()

    failures = []
    senders = threading.Thread(target=lambda: failures.extend(run_clients(STOP_CLIENTS, keep_sending)))
    senders.start()
    try:
        # Stopped once jobs have printed and more wait behind them (or the whole stream
        # is in, where the printer keeps up with the clients).
        watcher = Client(app)

        def queue_built():
            done = len(watcher.jobs("completed")[0])
            return done >= 2 and (len(accepted.jobs) - done >= STOP_QUEUE or sent_all.is_set())

        harness.wait_until(queue_built, "the first jobs to print under load")
        watcher.close()
        app.stop(subcommand=subcommand)
    finally:
        stopping.set()
        senders.join()
    check(not failures, "%s: %s" % (what, "; ".join(failures[:5])))
    check(not accepted.errors, "%s: %s" % (what, "; ".join(accepted.errors[:5])))
    wait_for_printer(serve, 0)
    before_restart = len(saved_files(serve))

    again = App(tools, app.home)
    again.start()
    try:
        check_completed(wait_for_jobs_to_end(again), accepted, what + ", after the restart", trimmed=True)
    finally:
        again.stop()
    # Before the stop or after the restart, every accepted job exactly once; of a request
    # whose answer was lost, at most one job.
    expected = {}
    for document, _, _ in accepted.jobs.values():
        expected[document.number] = expected.get(document.number, 0) + 1
    wait_for_printer(serve, sum(len(documents[number].expected) * count for number, count in expected.items()))
    stream, pieces = received(serve)
    found, broken = split_into_jobs(stream, pieces, documents)
    printed = {}
    for document in found:
        printed[document.number] = printed.get(document.number, 0) + 1
    print("%s: %d jobs accepted, %d requests unanswered, %d files before the restart, %d after" % (
        what, len(accepted.jobs), len(accepted.unanswered), before_restart, len(saved_files(serve)) - before_restart))
    check(not broken, "%s: %s" % (what, broken))
    maybe = {}
    for document in accepted.unanswered:
        maybe[document.number] = maybe.get(document.number, 0) + 1
    for document in documents:
        times, jobs = printed.get(document.number, 0), expected.get(document.number, 0)
        ids = sorted(job_id for job_id, (job, _, _) in accepted.jobs.items() if job is document)
        check(times >= jobs, "%s: %s was accepted as %d jobs (%s) and printed %d times"
              % (what, document.describe(), jobs, ids, times))
        check(times <= jobs + maybe.get(document.number, 0),
              "%s: %s printed %d times for %d accepted jobs (%s) and %d requests unanswered: printed twice"
              % (what, document.describe(), times, jobs, ids, maybe.get(document.number, 0)))


def test_stop_under_load(tools, folder):
    documents = make_documents(tools, os.path.join(folder, "documents"), range(40))
    for name, subcommand in (("terminated", False), ("shut-down", True)):
        app, serve = printing_app(tools, folder, name)
        try:
            stop_under_load(tools, app, serve, documents, subcommand)
        finally:
            app.stop()
            serve.stop()
    return 0


GROUPS = {
    "Bursts": test_bursts,
    "ManyJobs": test_many_jobs,
    "StopUnderLoad": test_stop_under_load,
}


def main():
    parser = argparse.ArgumentParser()
    for tool in ("app", "print", "filter", "samples", "figures"):
        parser.add_argument("--" + tool, default="")
    parser.add_argument("--burst", type=int, default=100, help="jobs a burst")
    parser.add_argument("--bursts", type=int, default=1, help="bursts from one client and from many")
    parser.add_argument("--clients", type=int, default=50, help="clients at once")
    parser.add_argument("--jobs", type=int, default=1000, help="jobs one after another")
    parser.add_argument("group", choices=sorted(GROUPS))
    tools = parser.parse_args()
    with tempfile.TemporaryDirectory(prefix="velkora-printer-app-load-") as folder, harness.processes_ended():
        try:
            sys.exit(GROUPS[tools.group](tools, folder))
        except ConnectionError as error:
            fail(str(error))


if __name__ == "__main__":
    main()
