#ifndef VELKORA_HOST_SERVE_SERVESOCKETS_H
#define VELKORA_HOST_SERVE_SERVESOCKETS_H

// What serve asks of the system's sockets below the toolkit: a listening socket whose
// queue is as long as the system allows, how many clients wait in it, and a connection
// read, named and closed on its descriptor (the toolkit's socket takes a reset for an
// ordinary end). The build takes serveSockets_posix.cpp or serveSockets_windows.cpp.

#include "support/outcome.h"

#include <QtNetwork/QHostAddress>

namespace velkora {

// A socket listening on address and port; the failure is the system's reason.
Outcome<qintptr> listeningSocket(const QHostAddress &address, quint16 port);
void closeSocket(qintptr socket);
// Clients that have connected and wait to be taken; -1 where the system cannot tell.
int clientsWaiting(qintptr listener);
// Lets no new client join the queue, where the system can; those in it stay.
void closeQueue(qintptr listener);

// HOST:PORT of the other end, or a few words for one that is gone.
QString peerName(qintptr connection);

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

} // namespace velkora

#endif
