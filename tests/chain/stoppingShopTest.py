#!/usr/bin/env python3
"""A shop stopped while CUPS's ipp backend is between two requests on one connection:
Get-Printer-Attributes answered before the stop, Validate-Job sent on the same connection
once the stop has ended the server's idle connections. The stopping server answers it, and
says that the connection ends with the answer ("Connection: close"), so that the backend
opens a new one for its next request; a connection closed under the request would make the
backend stop the centre's queue. Needs no root: the shop's server on 127.0.0.1."""

import argparse
import contextlib
import http.client
import os
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "printer-app"))
from printerAppTest import (HUNG_SECONDS, TAG_KEYWORD, TAG_MIME, VALIDATE_JOB, ReceiptServer, check,  # noqa: E402
                            fail, idle_connection_ended, ipp_request, parse_ipp, processes_ended)

GET_PRINTER_ATTRIBUTES = 0x000B


def asked(connection, body):
    """The status, the attributes and the Connection header of the answer to one request on
    connection."""
    connection.request("POST", "/ipp/print/receipt", headers={"Content-Type": "application/ipp"}, body=body)
    response = connection.getresponse()
    status, attributes = parse_ipp(response.read())
    return status, attributes, (response.getheader("Connection") or "").lower()


def stopped_between_requests(tools, folder):
    with contextlib.closing(ReceiptServer(tools, folder)) as server:
        app = server.app
        connection = http.client.HTTPConnection("127.0.0.1", app.port, timeout=HUNG_SECONDS)
        try:
            status, _, kept = asked(connection, ipp_request(GET_PRINTER_ATTRIBUTES, app.uri("receipt"), [
                (TAG_KEYWORD, "requested-attributes", "printer-state")]))
            check(status < 0x0400 and kept != "close",
                  "Get-Printer-Attributes before the stop: status 0x%04x, Connection: %s" % (status, kept))
            # As SIGTERM stops it, once the application has taken the signal.
            app.run("shutdown")
            # Two in turn: the connection of the Get-Printer-Attributes has idled through a
            # second of the stop as well, after which a stopping server used to end it.
            idle_connection_ended(app)
            idle_connection_ended(app)
            try:
                status, _, kept = asked(connection, ipp_request(VALIDATE_JOB, app.uri("receipt"), [
                    (TAG_MIME, "document-format", "text/plain")]))
            except (http.client.HTTPException, OSError) as error:
                fail("Validate-Job on the connection of a Get-Printer-Attributes answered before the stop: %s"
                     % (error or type(error).__name__))
            # An answer CUPS's backend goes on from: success, or one it tries again on.
            check(status < 0x0400 or status in (0x0502, 0x0506, 0x0507),
                  "Validate-Job as the server stops: status 0x%04x" % status)
            check(kept == "close", "the stopping server's answer says Connection: %s" % (kept or "(none)"))
            sock = connection.sock
            check(sock is None or sock.recv(1) == b"", "the connection went on after its Connection: close")
        finally:
            connection.close()
        app.ended("the stopping server")
    return 0


def main():
    parser = argparse.ArgumentParser(description="A shop stopped between two requests on one connection.")
    for tool in ("app", "print"):
        parser.add_argument("--" + tool, required=True)
    tools = parser.parse_args()
    folder = tempfile.mkdtemp(prefix="velkora-stopping-shop-")
    try:
        with processes_ended():
            status = stopped_between_requests(tools, os.path.join(folder, "shop"))
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    sys.exit(status)


if __name__ == "__main__":
    main()
