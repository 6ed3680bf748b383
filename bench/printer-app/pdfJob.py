#!/usr/bin/env python3
"""A PDF job as a host sees it, beside pdftoppm drawing the same file alone.

A fresh velkora-printer-app server (--home in a folder of its own, as the printer-app
tests start it) with one printer, a file:// folder or a velkora-print serve on 127.0.0.1.
A PDF of receipt pages, 80 mm wide and a few hundred mm long, text and bars drawn with
PDF's own operators, is sent by Print-Job, RUNS times in turn with

  pdftoppm -r 203 -gray FILE PREFIX    (PGM pages into a folder, nothing else)

after one of each not counted. For each job: the time from the request to the job's end
as Get-Job-Attributes shows it, and the job's own time in the server's log, from
"Starting print job." to its "Completed" line. Prints the medians, and the median
(min-max) of the ratios taken pair by pair.

  bench/printer-app/pdfJob.py [-n RUNS] [--printer file|serve] [--pages N] [BUILD_DIR]
"""

import argparse
import datetime
import os
import random
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "printer-app"))
import printerAppTest as harness  # noqa: E402

RENDERER = "/usr/bin/pdftoppm"
POINTS_PER_MM = 72 / 25.4
PAGE_WIDTH = 80 * POINTS_PER_MM
# How often the job's state is asked for: small beside a job, not a load on the server.
POLL_SECONDS = 0.002
ITEMS = ["Flat white", "Espresso", "Croissant", "Sparkling water 0.5 l", "Club sandwich", "Carrot cake",
         "Green tea", "Orange juice", "Bagel, cream cheese", "Muffin", "Chai latte", "Soup of the day"]


def text(x, y, font, size, line):
    escaped = line.replace("\\", "\\\\").replace("(", "\\(").replace(")", "\\)")
    return "BT /%s %g Tf %.2f %.2f Td (%s) Tj ET\n" % (font, size, x, y, escaped)


def receipt_page(number, height_mm, chance):
    """A till receipt: a heading, a bar, item lines, dashed rules, totals and a bar code."""
    height = height_mm * POINTS_PER_MM
    left, right = 4 * POINTS_PER_MM, PAGE_WIDTH - 4 * POINTS_PER_MM
    y = height - 14 * POINTS_PER_MM
    ops = ["0 g\n", text(left + 20, y, "F2", 16, "THE CORNER CAFE")]
    y -= 14
    ops.append(text(left + 30, y, "F1", 8, "12 High Street  -  Till %d" % number))
    y -= 12
    ops.append("%.2f %.2f %.2f 10 re f\n" % (left, y, right - left))
    ops.append("1 g\n" + text(left + 4, y + 2.5, "F2", 8, "RECEIPT %06d" % (4711 + number)) + "0 g\n")
    y -= 16
    total = 0
    while y > 70 * POINTS_PER_MM:
        item, price = chance.choice(ITEMS), chance.randint(90, 1890)
        total += price
        ops.append(text(left, y, "F1", 8, "%-26s%7.2f" % (item, price / 100)))
        y -= 11
        if chance.random() < 0.12:
            ops.append("[2 2] 0 d 0.6 w %.2f %.2f m %.2f %.2f l S [] 0 d\n" % (left, y + 4, right, y + 4))
            y -= 6
    ops.append("1.5 w %.2f %.2f m %.2f %.2f l S\n" % (left, y + 4, right, y + 4))
    y -= 18
    ops.append(text(left, y, "F2", 12, "TOTAL %15.2f" % (total / 100)))
    y -= 24
    # A bar code: bars and gaps of one to four modules.
    x, module = left + 8, 0.9
    while x < right - 12:
        width = module * chance.randint(1, 4)
        ops.append("%.2f %.2f %.2f 40 re f\n" % (x, y - 40, width))
        x += width + module * chance.randint(1, 3)
    ops.append(text(left + 40, y - 52, "F1", 7, "%013d" % chance.randrange(10 ** 12, 10 ** 13)))
    ops.append(text(left + 24, 12 * POINTS_PER_MM, "F1", 8, "Thank you - see you soon"))
    return "".join(ops).encode(), height


def receipt_pdf(path, heights_mm):
    """A PDF of one receipt page for each height, in the two standard fonts every reader has."""
    chance = random.Random(9)
    pages = [receipt_page(number + 1, height, chance) for number, height in enumerate(heights_mm)]
    first_page = 5
    objects = [b"<< /Type /Catalog /Pages 2 0 R >>",
               b"<< /Type /Pages /Kids [%s] /Count %d >>"
               % (b" ".join(b"%d 0 R" % (first_page + 2 * i) for i in range(len(pages))), len(pages)),
               b"<< /Type /Font /Subtype /Type1 /BaseFont /Courier >>",
               b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica-Bold >>"]
    for index, (content, height) in enumerate(pages):
        objects.append(b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 %.2f %.2f] /Contents %d 0 R"
                       b" /Resources << /Font << /F1 3 0 R /F2 4 0 R >> >> >>"
                       % (PAGE_WIDTH, height, first_page + 2 * index + 1))
        objects.append(b"<< /Length %d >>\nstream\n" % len(content) + content + b"endstream")
    harness.write_pdf(path, objects)


def log_time(line):
    stamp = re.search(r"\[(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d(?:\.\d+)?)Z?\]", line)
    return datetime.datetime.fromisoformat(stamp.group(1)).timestamp() if stamp else None


def logged_seconds(log, job_id):
    """The job's time in the server's log, from its start to its end, or None."""
    started = ended = None
    with open(log, errors="replace") as lines:
        for line in lines:
            if "[Job %d]" % job_id not in line:
                continue
            if "Starting print job." in line:
                started = log_time(line)
            elif "Completed" in line:
                ended = log_time(line)
    return ended - started if started is not None and ended is not None else None


def job_seconds(app, pdf, document):
    """Print-Job to the job's end, seen by a client asking for its state; and the job id."""
    started = time.monotonic()
    status, attributes = harness.print_job(app, "receipt", document, "application/pdf")
    harness.check(status < 0x0400, "Print-Job: status 0x%04x" % status)
    job_id = attributes["job-id"][0]
    deadline = started + harness.HUNG_SECONDS
    while True:
        state, message = harness.job_state(app, "receipt", job_id)
        if state >= harness.JOB_CANCELED:
            break
        harness.check(time.monotonic() < deadline, "job %d did not end" % job_id)
        time.sleep(POLL_SECONDS)
    seconds = time.monotonic() - started
    harness.check(state == harness.JOB_COMPLETED, "the PDF job ended in state %d: %s" % (state, message))
    return seconds, job_id


def renderer_seconds(pdf, folder):
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    started = time.monotonic()
    renderer = subprocess.Popen([RENDERER, "-r", "203", "-gray", pdf, os.path.join(folder, "page")])
    # A blocking wait: Popen.wait with a timeout polls, and would add up to half the time.
    watchdog = threading.Timer(harness.HUNG_SECONDS, renderer.kill)
    watchdog.start()
    status = renderer.wait()
    seconds = time.monotonic() - started
    watchdog.cancel()
    harness.check(status == 0, "pdftoppm ended with status %d" % status)
    return seconds


def summary(values):
    return "%.3f (%.2f-%.2f)" % (statistics.median(values), min(values), max(values))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build", nargs="?", default="build-release")
    parser.add_argument("-n", "--runs", type=int, default=11)
    parser.add_argument("--printer", choices=("file", "serve"), default="file")
    parser.add_argument("--pages", type=int, default=3)
    given = parser.parse_args()
    if given.runs < 1 or not 1 <= given.pages <= 50:
        parser.error("RUNS from 1, pages from 1 to 50")
    tools = argparse.Namespace(app=os.path.join(given.build, "velkora-printer-app"),
                               print=os.path.join(given.build, "velkora-print"))
    for tool in (tools.app, tools.print, RENDERER):
        if not os.access(tool, os.X_OK):
            sys.exit("%s: no %s: build it (or install poppler-utils) first" % (sys.argv[0], tool))

    folder = tempfile.mkdtemp(prefix="velkora-pdf-bench-")
    serve = app = None
    try:
        pdf = os.path.join(folder, "receipts.pdf")
        heights = [260, 300, 340, 280, 320][:given.pages] + [300] * max(0, given.pages - 5)
        receipt_pdf(pdf, heights)
        with open(pdf, "rb") as file:
            document = file.read()
        app = harness.App(tools, os.path.join(folder, "home"))
        app.start()
        if given.printer == "serve":
            serve = harness.Serve(tools, os.path.join(folder, "received"))
            app.add_printer("receipt", serve.device_uri())
        else:
            os.makedirs(os.path.join(folder, "out"))
            app.add_printer("receipt", "file://" + os.path.join(folder, "out"))
        pages_folder = os.path.join(folder, "pages")

        seen, logged, alone = [], [], []
        for run in range(given.runs + 1):
            job, job_id = job_seconds(app, pdf, document)
            drawn = renderer_seconds(pdf, pages_folder)
            if run == 0:
                pages = len(os.listdir(pages_folder))
                harness.check(pages == given.pages, "pdftoppm drew %d pages of %d" % (pages, given.pages))
                continue
            seen.append(job)
            alone.append(drawn)
            harness.wait_until(lambda: logged_seconds(app.log, job_id) is not None,
                               "the log to show job %d's end" % job_id)
            logged.append(logged_seconds(app.log, job_id))
            print("run %2d: job %.3f s (log %.3f s), pdftoppm alone %.3f s, ratio %.2f" % (
                run, job, logged[-1], drawn, job / drawn), flush=True)
        printed = len(os.listdir(os.path.join(folder, "out"))) if serve is None else len(serve.jobs())
        harness.check(printed == given.runs + 1, "the printer got %d jobs of %d" % (printed, given.runs + 1))
    finally:
        if app:
            app.stop()
        if serve:
            serve.stop()
        shutil.rmtree(folder, ignore_errors=True)

    print("\n%d pages (%s mm long, 80 mm wide), %d runs after one not counted, printer: %s"
          % (given.pages, ", ".join(map(str, heights)), given.runs, given.printer))
    print("medians, and the median (min-max) of the ratios taken pair by pair:")
    print("  job, request to end (client):  %.3f s" % statistics.median(seen))
    print("  job, server log:               %.3f s" % statistics.median(logged))
    print("  pdftoppm -r 203 -gray alone:   %.3f s" % statistics.median(alone))
    print("  client / pdftoppm:             " + summary([a / b for a, b in zip(seen, alone)]))
    print("  log / pdftoppm:                " + summary([a / b for a, b in zip(logged, alone)]))


if __name__ == "__main__":
    main()
