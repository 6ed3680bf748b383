#ifndef VELKORA_DELIVERY_TCPSOCKETCONTROL_H
#define VELKORA_DELIVERY_TCPSOCKETCONTROL_H

// What the TCP transport asks of the system about its connected socket beyond what the
// toolkit's socket offers: how much the printer has acknowledged, a wait until it has
// all, the end of the sending side, the printer's own end, and a reset in place of a close. The build
// takes tcpSocketControl_posix.cpp or tcpSocketControl_windows.cpp.

#include "support/nativeHandle.h"

#include <QtCore/QDeadlineTimer>
#include <QtCore/QtGlobal>

namespace velkora {
namespace tcpSocket {

// Of the written bytes, those the printer's system has acknowledged; 0 where the
// system cannot tell. Once the sending side is shut, the FIN is not one of them.
qint64 acknowledged(qintptr socket, qint64 written, bool sendingShut);

// The handle writeWithin writes the socket through.
NativeHandle writeHandle(qintptr socket);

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
} // namespace velkora

#endif
