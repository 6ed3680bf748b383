"""The printer's end of COM1 with XON/XOFF. It points COM1's link at a pty of its own
and reads the pty's master in packet mode, where the kernel reports when the tool's end
of the line stops (XOFF) and starts again (XON): the stop happens only when the tool has
turned XON/XOFF on, and once stopped the line takes no byte from the tool, so the hold
needs no guessed window. It writes READY once COM1 is its own, reads the first bytes of
the job, sends XOFF and waits for the stop; with "resume" it then sends XON and waits
for the start; with "hold" it keeps the line stopped. Once the file ENDED exists (the
test makes it when the tool has ended) it closes its own copy of the tool's end and
reads to the line's end, so OUT holds exactly what the tool wrote. COM1's link is put
back as it was.

    python3 xoffReader.py resume|hold COM1_LINK EXPECTED OUT READY ENDED

resume fails unless the job came whole; hold fails unless what came is the job's start
and not all of it.
"""
import errno
import fcntl
import os
import select
import struct
import sys
import termios
import time
import tty

XON, XOFF = b"\x11", b"\x13"
# A bound for a tool that hangs, not a measure of speed.
HUNG_SECONDS = 120


class Line:
    def __init__(self):
        self.master, self.slave = os.openpty()
        tty.setraw(self.slave, termios.TCSANOW)
        fcntl.ioctl(self.master, termios.TIOCPKT, struct.pack("i", 1))
        self.got = bytearray()
        self.events = 0

    def read(self, until, what):
        """Reads until until() holds, keeping the data and the stops and starts seen."""
        deadline = time.monotonic() + HUNG_SECONDS
        while not until():
            if time.monotonic() > deadline:
                fail("timed out waiting for " + what)
            if select.select([self.master], [], [], 0.05)[0] and not self.take():
                fail("the line ended while waiting for " + what)

    def wait_for(self, event, ended, what):
        """Fails at once when the tool ends first: the event will not come."""
        self.read(lambda: self.events & event or os.path.exists(ended), what)
        while not self.events & event and select.select([self.master], [], [], 0)[0] and self.take():
            pass
        if not self.events & event:
            fail("the tool ended before %s; %d of the job's bytes came" % (what, len(self.got)))

    def take(self):
        try:
            packet = os.read(self.master, 65536)
        except OSError as error:
            if error.errno == errno.EIO:
                return False
            raise
        if not packet:
            return False
        if packet[0] == termios.TIOCPKT_DATA:
            self.got.extend(packet[1:])
        else:
            self.events |= packet[0]
        return True

    def to_end(self):
        """What the tool wrote is all in the master's queue once its end is closed everywhere."""
        os.close(self.slave)
        while self.take():
            pass


def point(link, target):
    os.symlink(target, link + ".new")
    os.replace(link + ".new", link)


def fail(message):
    print(message)
    sys.exit(1)


def main():
    mode, link, expected_path, out, ready, ended = sys.argv[1:7]
    with open(expected_path, "rb") as file:
        expected = file.read()
    line = Line()
    before = os.readlink(link)
    point(link, os.ttyname(line.slave))
    try:
        open(ready, "w").close()
        line.read(lambda: line.got, "the job's first bytes")
        first = len(line.got)
        os.write(line.master, XOFF)
        line.wait_for(termios.TIOCPKT_STOP, ended, "XOFF to stop the tool's end of the line")
        stopped_at = len(line.got)
        if mode == "resume":
            os.write(line.master, XON)
            line.wait_for(termios.TIOCPKT_START, ended, "XON to start the line again")
        line.read(lambda: os.path.exists(ended), "the tool to end")
        line.to_end()
    finally:
        point(link, before)
    with open(out, "wb") as file:
        file.write(line.got)
    got = bytes(line.got)
    print("XOFF sent after %d bytes, %d had come when the line stopped; %d of %d came in all"
          % (first, stopped_at, len(got), len(expected)))
    if mode == "resume":
        sys.exit(0 if got == expected else 1)
    sys.exit(0 if len(got) < len(expected) and expected.startswith(got) else 1)


if __name__ == "__main__":
    main()
