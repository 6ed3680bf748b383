#ifndef VELKORA_DELIVERY_SOCKETS_H
#define VELKORA_DELIVERY_SOCKETS_H

// The system's sockets below the toolkit, for the TCP transport and for serve. The build
// takes sockets_posix.cpp or sockets_windows.cpp; the address structures, the same on
// both, are filled and read in sockets.cpp.

#include "fileSystem.h"
#include "outcome.h"

#include <QtCore/QDeadlineTimer>
#include <QtCore/QtGlobal>
#include <QtNetwork/QHostAddress>

struct sockaddr_storage;

namespace velkora {

// What the TCP transport asks of the system about its connected socket beyond what the
// toolkit's socket offers: how much the printer has acknowledged, a wait until it has
// all, the end of the sending side, the printer's own end, and a reset in place of a close.

namespace tcpSocket {

// Of the written bytes, those the printer's system has acknowledged; 0 where the
// system cannot tell. Once the sending side is shut, the FIN is not one of them.
qint64 acknowledged(qintptr socket, qint64 written, bool sendingShut);

// The handle writeWithin writes the socket through.
NativeHandle writeHandle(qintptr socket);

// The most bytes of whole chunks the socket is given a run (a longer chunk alone). A
// stop waits no longer for a longer run: the write ends where the chunk under way ends.
int longestRun();

enum class Drain { acknowledged, timedOut, reset, unknown };
// Waits until the printer's system has acknowledged every written byte, the printer
// resets the connection or the deadline passes; unknown at once where the system
// cannot tell.
Drain awaitAcknowledged(qintptr socket, qint64 written, bool sendingShut, const QDeadlineTimer &deadline);

// Shuts the sending side: 0, or the system's error.
int shutDownSending(qintptr socket);

// Makes the socket's close a reset.
void resetOnClose(qintptr socket);

struct PeerEnd
{
    enum Kind { closed, reset, stillOpen, stopped, failed };
    Kind kind = closed;
    int error = 0; // the system's, when failed
};

// Reads and lets go whatever the printer says until it closes or resets its side, a
// stop comes, or the deadline passes.
PeerEnd awaitPeerEnd(qintptr socket, const QDeadlineTimer &deadline);

} // namespace tcpSocket

// What serve asks of the system's sockets below the toolkit: a listening socket whose
// queue is as long as the system allows, how many clients wait in it, and a connection
// read, named and closed on its descriptor (the toolkit's socket takes a reset for an
// ordinary end).

// A socket listening on address and port; the failure is the system's reason.
Outcome<qintptr> listeningSocket(const QHostAddress &address, quint16 port);
void closeSocket(qintptr socket);
// Clients that have connected and wait to be taken; -1 where the system cannot tell.
int clientsWaiting(qintptr listener);
// Lets no new client join the queue, where the system can; those in it stay.
void closeQueue(qintptr listener);

// The other end's address and port; false for one that is gone.
bool peerAddress(qintptr connection, QHostAddress &address, quint16 &port);

struct Received
{
    enum Kind { Bytes, End, NothingYet, Reset, Failed };
    Kind kind = NothingYet;
    qint64 count = 0;
    // The system's reason, for Failed.
    QString reason;
};
// Up to size bytes that have arrived, never waiting for more.
Received receiveNow(qintptr connection, char *data, qint64 size);
// Closed in order, or reset so that a sender still writing or waiting sees a failure.
void closeConnection(qintptr connection, bool orderly);

// For the implementations: address and port in the system's form, and its length; the
// other end's address in that form, false for one that is gone.
int socketAddress(const QHostAddress &address, quint16 port, sockaddr_storage &storage);
bool peerSocketAddress(qintptr connection, sockaddr_storage &storage);

} // namespace velkora

#endif
