#!/usr/bin/env python3
"""Who may print on velkora-printer-app, and over what: the server with its own certificate
(-o tls-credentials, -o tls-name, made by tests/chain/chain-pki.sh) and its users
(-o print-users). The test runs in a network namespace of its own, where 127.0.0.1 is the
machine's loopback and a second address on the loopback device, 10.99.0.1, is what the
server takes for another machine: every request is a real socket, none leaves the namespace.

  Access   the table of who prints (the right secret, a wrong one, none, an unknown user,
           plain ipp from another machine, loopback), the certificate the server presents
           checked against the chain CA, Get-Printer-Attributes open, the web interface's
           administration open on loopback and closed to another machine without a login,
           the secret in no log; and the options' refusals

Exits 77 (skipped) where no network namespace can be made (unshare, ip)."""

import argparse
import base64
import http.client
import os
import shutil
import socket
import ssl
import subprocess
import sys
import tempfile

from printerAppTest import (DRIVER, GET_JOB_ATTRIBUTES, HUNG_SECONDS, PRINT_JOB, SKIPPED, TAG_INTEGER, TAG_MIME,
                            App, Serve, check, fail, ipp_request, parse_ipp, processes_ended, read, wait_until)

# The address the server takes for another machine's, and the namespace's marker.
AWAY = "10.99.0.1"
IN_NAMESPACE = "VELKORA_ACCESS_NAMESPACE"
PKI = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "chain", "chain-pki.sh")
HTTP_OK, HTTP_UNAUTHORIZED, HTTP_FORBIDDEN, HTTP_UPGRADE_REQUIRED = 200, 401, 403, 426
IPP_OK_LAST = 0x00ff


def into_namespace():
    """The test again, in a network namespace of its own (as root, or a user's with the
    user namespace), its loopback up with AWAY on it. Returns only inside it."""
    if os.environ.get(IN_NAMESPACE) == "1":
        for command in (["ip", "link", "set", "lo", "up"], ["ip", "addr", "add", AWAY + "/32", "dev", "lo"]):
            done = subprocess.run(command, capture_output=True, text=True)
            check(done.returncode == 0, "%s: %s" % (" ".join(command), done.stderr.strip()))
        return
    unshare = ["unshare", "-n"] if os.geteuid() == 0 else ["unshare", "-r", "-n"]
    if not shutil.which("unshare") or not shutil.which("ip") or subprocess.run(
            unshare + ["true"], capture_output=True).returncode != 0:
        print("skipped: no network namespace can be made here (unshare, ip)")
        sys.exit(SKIPPED)
    done = subprocess.run(unshare + [sys.executable] + sys.argv, env=dict(os.environ, **{IN_NAMESPACE: "1"}))
    sys.exit(done.returncode)


def pki(*arguments):
    done = subprocess.run([PKI] + list(arguments), capture_output=True, text=True, timeout=HUNG_SECONDS)
    check(done.returncode == 0, "chain-pki.sh %s: %s" % (arguments[0], done.stderr.strip()))
    return done.stdout.strip()


def request(app, host, tls, method, path, body=b"", credentials=None, ca=None):
    """(HTTP status, body) of one request from host's address to the server at host; over
    TLS the server's certificate checked against ca, or not at all without one."""
    if tls:
        context = ssl.create_default_context(cafile=ca)
        if not ca:
            context.check_hostname = False
            context.verify_mode = ssl.CERT_NONE
        connection = http.client.HTTPSConnection(host, app.port, timeout=HUNG_SECONDS, context=context,
                                                 source_address=(host, 0))
    else:
        connection = http.client.HTTPConnection(host, app.port, timeout=HUNG_SECONDS, source_address=(host, 0))
    headers = {"Content-Type": "application/ipp"} if method == "POST" else {}
    if credentials:
        headers["Authorization"] = "Basic " + base64.b64encode(credentials.encode()).decode()
    try:
        connection.request(method, path, body=body, headers=headers)
        response = connection.getresponse()
        return response.status, response.read()
    finally:
        connection.close()


def option_refusals(tools, folder, credentials, name, users):
    """Each wrong option: the server does not start (status 1), and its first line says
    which option is wrong and why."""
    other = os.path.join(folder, "other")
    pki("shop", os.path.join(folder, "ca"), "other", other)
    mixed = os.path.join(folder, "mixed")
    os.makedirs(mixed)
    shutil.copy(os.path.join(credentials, name + ".crt"), os.path.join(mixed, name + ".crt"))
    shutil.copy(os.path.join(other, "other.key"), os.path.join(mixed, name + ".key"))
    weak = os.path.join(folder, "weak-users")
    md5 = subprocess.run(["openssl", "passwd", "-1", "secret"], capture_output=True, text=True).stdout.strip()
    files = {"weak": "centre:%s\n" % md5, "no-colon": "centre\n", "empty": "# nobody\n",
             "twice": read(users).decode() * 2}
    for kind, text in files.items():
        with open(weak + "-" + kind, "w") as file:
            file.write(text)
    tls = ["tls-credentials=" + credentials, "tls-name=" + name]
    cases = [
        (["tls-credentials=" + credentials], "-o tls-credentials and -o tls-name go together"),
        (["tls-credentials=" + credentials, "tls-name=../" + name], "-o tls-name=../%s: give the shop's name" % name),
        (["tls-credentials=" + folder + "/none", "tls-name=" + name], "no such folder"),
        (["tls-credentials=" + mixed, "tls-name=" + name], "are not a certificate and its key"),
        (["print-users=" + users], "a secret goes only over TLS"),
        (tls + ["print-users=" + folder + "/none"], "cannot read it"),
        (tls + ["print-users=" + weak + "-weak"], "line 1: the hash is not a salted slow crypt(3) one"),
        (tls + ["print-users=" + weak + "-no-colon"], "line 1: give NAME:HASH"),
        (tls + ["print-users=" + weak + "-empty"], "it names no user"),
        (tls + ["print-users=" + weak + "-twice"], "line 2: centre is given twice"),
    ]
    for number, (options, expected) in enumerate(cases):
        refused = App(tools, os.path.join(folder, "refused%d" % number))
        os.makedirs(refused.home)
        arguments = ["server", "-o", "server-port=%d" % free_port_away()]
        for option in options:
            arguments += ["-o", option]
        done = refused.run(*arguments, check_status=False)
        # PAPPL's mainloop adds its own "Failed to create a system." after the reason.
        lines = done.stderr.strip().splitlines()
        check(done.returncode == 1 and lines and lines[0].startswith("velkora-printer-app: -o ")
              and expected in lines[0],
              "%s: status %d, said %r; expected %r first" % (options, done.returncode, done.stderr, expected))


def free_port_away():
    with socket.socket() as probe:
        probe.bind((AWAY, 0))
        return probe.getsockname()[1]


def test_access(tools, folder):
    ca = os.path.join(folder, "ca")
    pki("ca", ca)
    credentials = os.path.join(folder, "tls")
    pki("shop", ca, AWAY, credentials)
    users = os.path.join(folder, "users")
    secret = pki("secret", "centre", users)
    check(secret not in read(users).decode(), "the users file holds the secret itself")
    option_refusals(tools, folder, credentials, AWAY, users)

    serve = Serve(tools, os.path.join(folder, "received"))
    app = App(tools, os.path.join(folder, "home"), ["listen-hostname=*", "tls-credentials=" + credentials,
                                                     "tls-name=" + AWAY, "print-users=" + users])
    app.start()
    try:
        app.run("add", "-d", "receipt", "-m", DRIVER, "-v", serve.device_uri())
        path = "/ipp/print/receipt"
        ca_file = os.path.join(ca, "ca.crt")
        # (case, from, TLS, user:secret, HTTP status, printed)
        cases = [
            ("the right secret", AWAY, True, "centre:" + secret, HTTP_OK, True),
            ("a wrong secret", AWAY, True, "centre:" + secret[::-1], HTTP_UNAUTHORIZED, False),
            ("an empty secret", AWAY, True, "centre:", HTTP_UNAUTHORIZED, False),
            ("an unknown user with the secret", AWAY, True, "till:" + secret, HTTP_UNAUTHORIZED, False),
            ("no user", AWAY, True, None, HTTP_UNAUTHORIZED, False),
            ("plain ipp with the right secret", AWAY, False, "centre:" + secret, HTTP_UPGRADE_REQUIRED, False),
            ("loopback, plain, no user", "127.0.0.1", False, None, HTTP_OK, True),
            ("loopback, TLS, no user", "127.0.0.1", True, None, HTTP_OK, True),
        ]
        expected = []
        for number, (case, host, tls, pair, status, prints) in enumerate(cases):
            uri = "ipp%s://%s:%d%s" % ("s" if tls else "", host, app.port, path)
            text = ("Access case %d: %s\n" % (number, case)).encode()
            body = ipp_request(PRINT_JOB, uri, [(TAG_MIME, "document-format", "text/plain")]) + text
            # The certificate is the one for AWAY: checked there, not on loopback.
            got, data = request(app, host, tls, "POST", path, body, pair, ca_file if host == AWAY else None)
            check(got == status, "%s: HTTP %d, expected %d" % (case, got, status))
            if status == HTTP_OK:
                ipp_status, attributes = parse_ipp(data)
                check(ipp_status <= IPP_OK_LAST, "%s: IPP status 0x%04x" % (case, ipp_status))
                wait_for_end(app, attributes["job-id"][0])
            if prints:
                expected.append(text)
        wait_until(lambda: len(serve.jobs()) >= len(expected), "the printer to hold %d jobs" % len(expected))
        received = [read(os.path.join(serve.folder, name)) for name in serve.jobs()]
        check(len(received) == len(expected) and all(any(text.rstrip() in job for job in received)
                                                      for text in expected),
              "the printer holds %d jobs, %d were let in" % (len(received), len(expected)))

        # Get-Printer-Attributes stays open over TLS; administration needs a login.
        attributes_request = ipp_request(0x000B, "ipps://%s:%d%s" % (AWAY, app.port, path))
        got, data = request(app, AWAY, True, "POST", path, attributes_request, None, ca_file)
        check(got == HTTP_OK and parse_ipp(data)[0] <= IPP_OK_LAST, "Get-Printer-Attributes: HTTP %d" % got)
        got, _ = request(app, AWAY, True, "GET", "/security", ca=ca_file)
        check(got in (HTTP_UNAUTHORIZED, HTTP_FORBIDDEN), "the security page from another machine: %d" % got)
        got, _ = request(app, "127.0.0.1", False, "GET", "/security")
        check(got == HTTP_OK, "the security page on loopback: HTTP %d" % got)
        got, _ = request(app, AWAY, False, "GET", "/")
        check(got == 301, "a plain web page from another machine: HTTP %d, expected a redirect to https" % got)
    finally:
        app.stop()
        serve.stop()
    log = read(app.log).decode(errors="replace")
    check(secret not in log and secret[::-1] not in log, "the secret is in the server's log")
    check("refused: the wrong secret for centre" in log and "refused: not a user of print-users" in log
          and "refused: no user and secret given" in log, "the log does not say why requests were refused")
    return 0


def wait_for_end(app, job_id):
    """A job let in ends completed; asked on loopback, where no user is needed."""
    uri = app.uri("receipt")

    def state():
        got, data = request(app, "127.0.0.1", False, "POST", "/ipp/print/receipt",
                            ipp_request(GET_JOB_ATTRIBUTES, uri, [(TAG_INTEGER, "job-id", job_id)]))
        return parse_ipp(data)[1].get("job-state", [0])[0]

    wait_until(lambda: state() >= 7, "job %d to end" % job_id)
    check(state() == 9, "job %d ended in state %d" % (job_id, state()))


def main():
    parser = argparse.ArgumentParser()
    for tool in ("app", "print"):
        parser.add_argument("--" + tool, default="")
    parser.add_argument("group", choices=["Access"])
    tools = parser.parse_args()
    into_namespace()
    if not shutil.which("openssl"):
        print("skipped: the test makes its certificates with openssl")
        sys.exit(SKIPPED)
    with tempfile.TemporaryDirectory(prefix="velkora-printer-app-access-", ignore_cleanup_errors=True) as folder, \
            processes_ended():
        sys.exit(test_access(tools, folder))


if __name__ == "__main__":
    main()
