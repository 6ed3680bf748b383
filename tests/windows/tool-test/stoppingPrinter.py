"""A printer on 127.0.0.1 that reads the first BYTES of a job and then stops: "reset"
resets the connection (SO_LINGER 0); "stall" writes the file BEGAN and reads no more, its
connection open, until it is ended. Its port, printed once it listens, is the readiness
signal.
    stoppingPrinter.py reset BYTES
    stoppingPrinter.py stall BYTES BEGAN"""
import socket
import struct
import sys
import time

# A bound for a test that never ends this printer, not a measure of speed.
HUNG_SECONDS = 120

mode, wanted = sys.argv[1], int(sys.argv[2])
server = socket.socket()
server.bind(("127.0.0.1", 0))
server.listen(1)
server.settimeout(HUNG_SECONDS)
print(server.getsockname()[1], flush=True)
peer, _ = server.accept()
peer.settimeout(HUNG_SECONDS)
got = 0
while got < wanted:
    data = peer.recv(wanted - got)
    if not data:
        break
    got += len(data)
if mode == "reset":
    peer.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
    peer.close()
else:
    open(sys.argv[3], "w").close()
    time.sleep(HUNG_SECONDS)
