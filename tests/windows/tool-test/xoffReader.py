"""The printer's end of COM1's pty with XON/XOFF: it reads the first bytes of the job,
sends XOFF, and counts what still comes while it holds the line; then it sends XON and
reads the rest. It prints the bytes that came while held, writes all it read to OUT,
and fails if it held nothing back or the job did not come whole.

    python3 xoffReader.py PEER EXPECTED OUT
"""
import os
import select
import sys
import time
import tty

XON, XOFF = b"\x11", b"\x13"
# What the ptys and the relay between them hold already when XOFF is sent comes still.
SETTLE_SECONDS = 1.0
HELD_SECONDS = 2.0
WHOLE_SECONDS = 60.0


def read_for(fd, got, seconds, want=None):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline and (want is None or len(got) < want):
        ready, _, _ = select.select([fd], [], [], 0.05)
        if ready:
            got.extend(os.read(fd, 65536))


def main():
    peer, expected_path, out = sys.argv[1:4]
    with open(expected_path, "rb") as file:
        expected = file.read()
    fd = os.open(peer, os.O_RDWR | os.O_NOCTTY)
    tty.setraw(fd)
    got = bytearray()
    read_for(fd, got, WHOLE_SECONDS, want=1)
    first = len(got)
    os.write(fd, XOFF)
    read_for(fd, got, SETTLE_SECONDS)
    held_at = len(got)
    read_for(fd, got, HELD_SECONDS)
    came_while_held = len(got) - held_at
    os.write(fd, XON)
    read_for(fd, got, WHOLE_SECONDS, want=len(expected))
    with open(out, "wb") as file:
        file.write(got)
    print("XOFF sent after %d bytes; %d had come a second later, %d more while held; %d of %d after XON"
          % (first, held_at, came_while_held, len(got), len(expected)))
    held = came_while_held == 0 and held_at < len(expected)
    sys.exit(0 if held and bytes(got) == expected else 1)


if __name__ == "__main__":
    main()
