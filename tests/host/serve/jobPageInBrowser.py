#!/usr/bin/env python3
"""The page of received jobs in Debian's headless Chromium: a job sent while the page is
open shows up with its drawing without a reload, and its switch shows a picture's
drawing as sent, seen through the DevTools protocol on loopback. Exits 77 (skipped) when
there is no Chromium."""

import argparse
import json
import os
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time
import urllib.request

SKIPPED = 77
# A bound for a browser or server that hangs, not a measure of speed.
HUNG_SECONDS = 60


def fail(message):
    print("FAILED: " + message, file=sys.stderr)
    sys.exit(1)


def chromium_path():
    given = os.environ.get("VELKORA_CHROMIUM")
    if given:
        return given
    return shutil.which("chromium") or shutil.which("chromium-browser")


def without_display():
    environment = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    environment.pop("DISPLAY", None)
    return environment


def read_ready(ready_file):
    """The key=value lines of serve's ready file; empty before it is written."""
    if not os.path.exists(ready_file):
        return {}
    with open(ready_file) as lines:
        return dict(line.rstrip("\n").split("=", 1) for line in lines if "=" in line)


def wait_for_ready(server, ready_file, fact):
    """Until fact holds of serve's ready file, looked at every tenth of a second, or serve ends."""
    deadline = time.monotonic() + HUNG_SECONDS
    while time.monotonic() < deadline:
        ready = read_ready(ready_file)
        if fact(ready):
            return ready
        if server.poll() is not None:
            break
        time.sleep(0.1)
    return read_ready(ready_file)


def start_server(velkora_print, folder, log):
    environment = without_display()
    ready_file = os.path.join(os.path.dirname(folder), "ready")
    # The log goes to a file, so that serve never waits on a pipe nobody reads.
    server = subprocess.Popen(
        [velkora_print, "serve", "--dir", folder, "--listen", "127.0.0.1:0", "--web", "127.0.0.1:0",
         "--ready-file", ready_file],
        stderr=log, env=environment)
    ready = wait_for_ready(server, ready_file, lambda ready: "page" in ready)
    if "printer" not in ready or "page" not in ready:
        server.kill()
        fail("velkora-print serve --web wrote no ready file")
    return server, ready_file, int(ready["printer"].rsplit(":", 1)[1]), ready["page"]


def send_job(port, data):
    with socket.create_connection(("127.0.0.1", port), timeout=HUNG_SECONDS) as client:
        client.sendall(data)


def print_text(velkora_print, port, text):
    run = subprocess.run([velkora_print, "text", "-", "--to", "tcp://127.0.0.1:%d" % port, "--quiet"],
                         input=text.encode(), env=without_display(), capture_output=True, timeout=HUNG_SECONDS)
    if run.returncode != 0:
        fail("velkora-print text: " + run.stderr.decode(errors="replace"))


def start_chromium(chromium, profile):
    arguments = [chromium, "--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                 "--disable-background-networking", "--disable-component-update", "--disable-sync",
                 "--user-data-dir=" + profile, "--remote-debugging-address=127.0.0.1",
                 "--remote-debugging-port=0", "--window-size=1000,800", "about:blank"]
    # Chromium will not start as root with its sandbox; users are not root.
    if hasattr(os, "geteuid") and os.geteuid() == 0:
        arguments.insert(1, "--no-sandbox")
    browser = subprocess.Popen(arguments, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                               start_new_session=True)
    port_file = os.path.join(profile, "DevToolsActivePort")
    deadline = time.monotonic() + HUNG_SECONDS
    while time.monotonic() < deadline:
        if os.path.exists(port_file):
            with open(port_file) as file:
                first = file.readline().strip()
            if first.isdigit():
                return browser, int(first)
        if browser.poll() is not None:
            fail("chromium ended at once with status %d" % browser.returncode)
        time.sleep(0.05)
    fail("chromium never opened its DevTools port")


class DevTools:
    def __init__(self, port):
        import websocket
        with urllib.request.urlopen("http://127.0.0.1:%d/json/list" % port, timeout=HUNG_SECONDS) as answer:
            targets = json.load(answer)
        page = next(target for target in targets if target.get("type") == "page")
        self.socket = websocket.create_connection(page["webSocketDebuggerUrl"], timeout=HUNG_SECONDS,
                                                  suppress_origin=True)
        self.next_id = 0

    def call(self, method, **params):
        self.next_id += 1
        self.socket.send(json.dumps({"id": self.next_id, "method": method, "params": params}))
        while True:
            message = json.loads(self.socket.recv())
            if message.get("id") == self.next_id:
                if "error" in message:
                    fail("%s: %s" % (method, message["error"]))
                return message.get("result", {})

    def evaluate(self, expression):
        result = self.call("Runtime.evaluate", expression=expression, returnByValue=True)
        return result.get("result", {}).get("value")

    def wait_until(self, expression, what):
        deadline = time.monotonic() + HUNG_SECONDS
        while time.monotonic() < deadline:
            if self.evaluate(expression):
                return
            time.sleep(0.05)
        fail("the page never showed " + what + "; it holds: " + str(self.evaluate("document.body.innerHTML")))


DRAWN_JOBS = ("[...document.querySelectorAll('li.job img')]"
              ".filter((img) => img.complete && img.naturalWidth > 0).map((img) => img.alt)")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--velkora-print", required=True)
    parser.add_argument("--screenshot", help="a PNG of the page once the job arrived")
    options = parser.parse_args()

    chromium = chromium_path()
    if not chromium:
        print("SKIPPED: no chromium on PATH (nor VELKORA_CHROMIUM); scripts/install-deps.sh installs it")
        return SKIPPED
    try:
        import websocket  # noqa: F401
    except ImportError:
        fail("python3-websocket is missing for %s; scripts/install-deps.sh installs it" % sys.executable)

    started = time.monotonic()
    version = subprocess.run([chromium, "--version"], capture_output=True, text=True).stdout.strip()
    with tempfile.TemporaryDirectory() as work:
        folder = os.path.join(work, "jobs")
        log = open(os.path.join(work, "serve.log"), "w")
        server, ready_file, printer_port, page_url = start_server(options.velkora_print, folder, log)
        browser = None
        try:
            # One job before the page opens, with a byte the printer does not know; a
            # second, printed through the plug-in, while it is open.
            send_job(printer_port, b"Sent before the page opened\r\n\x1b\x07\r\n")
            if int(wait_for_ready(server, ready_file, lambda ready: int(ready.get("drawn", 0)) >= 1)
                   .get("drawn", 0)) < 1:
                fail("serve never drew job 000001")
            browser, devtools_port = start_chromium(chromium, os.path.join(work, "profile"))
            devtools = DevTools(devtools_port)
            devtools.call("Page.enable")
            devtools.call("Page.navigate", url=page_url)
            devtools.wait_until("JSON.stringify(%s) === '[\"drawing of job 000001\"]'" % DRAWN_JOBS, "job 000001")
            # Gone if the page were loaded again.
            devtools.evaluate("window.openedOnce = true")

            print_text(options.velkora_print, printer_port,
                       "Printed while the page is open\n\nTea            2.50\nCake           3.20\n"
                       "Total          5.70\n")
            devtools.wait_until("JSON.stringify(%s) === '[\"drawing of job 000002\",\"drawing of job 000001\"]'"
                                % DRAWN_JOBS, "job 000002 drawn above job 000001")
            if devtools.evaluate("window.openedOnce") is not True:
                fail("the page was loaded again to show the new job")
            if options.screenshot:
                import base64
                shot = devtools.call("Page.captureScreenshot", format="png")
                with open(options.screenshot, "wb") as file:
                    file.write(base64.b64decode(shot["data"]))

            # A picture's job has its drawing as sent too, which the switch shows in place
            # of the plain one, on the list as it follows new jobs.
            send_job(printer_port, b"\x1bV\x00\x48" + b"\x01" + bytes(71) + b"\r\n")
            picture = "document.querySelector('#job-000003 img').getAttribute('src')"
            devtools.wait_until("document.querySelector('#job-000003 img') !== null && %s === '/jobs/000003.png'"
                                % picture, "job 000003 turned back")
            devtools.evaluate("document.getElementById('as-sent').click()")
            devtools.wait_until("%s === '/jobs/000003.as-sent.png'" % picture, "job 000003 as sent")
            if devtools.evaluate("document.querySelector('#job-000001 img').getAttribute('src')") != "/jobs/000001.png":
                fail("the switch changed the drawing of a job without a picture")
            devtools.evaluate("document.getElementById('as-sent').click()")
            devtools.wait_until("%s === '/jobs/000003.png'" % picture, "job 000003 turned back again")
        finally:
            if browser is not None:
                os.killpg(browser.pid, signal.SIGKILL)
                browser.wait()
            server.send_signal(signal.SIGTERM)
            try:
                server.wait(timeout=HUNG_SECONDS)
            except subprocess.TimeoutExpired:
                server.kill()
            log.close()
    print("%s: the job sent while the page was open showed with its drawing, without a reload, in %.1f s"
          % (version, time.monotonic() - started))
    return 0


if __name__ == "__main__":
    sys.exit(main())
