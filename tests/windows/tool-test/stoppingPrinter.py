"""A printer on 127.0.0.1 that reads the first BYTES of a job and then resets the
connection (SO_LINGER 0). Its port, printed once it listens, is the readiness signal.
    resettingPrinter.py BYTES"""
import socket
import struct
import sys

wanted = int(sys.argv[1])
server = socket.socket()
server.bind(("127.0.0.1", 0))
server.listen(1)
server.settimeout(120)
print(server.getsockname()[1], flush=True)
peer, _ = server.accept()
peer.settimeout(120)
got = 0
while got < wanted:
    data = peer.recv(wanted - got)
    if not data:
        break
    got += len(data)
peer.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
peer.close()
