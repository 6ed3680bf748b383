#ifndef VELKORA_HOST_SERVE_LISTENADDRESS_H
#define VELKORA_HOST_SERVE_LISTENADDRESS_H

// Where the virtual printer takes jobs: HOST:PORT, [IPv6]:PORT, or PORT alone for
// loopback; HOST is an IP address or localhost.

#include "outcome.h"

#include <QtNetwork/QHostAddress>

namespace velkora {

struct ListenAddress
{
    QHostAddress host;
    quint16 port = 0;
};

// The failure says how to write it.
Outcome<ListenAddress> listenAddress(const QString &value);

// HOST:PORT as messages and the page give it, an IPv6 host in brackets.
QString addressText(const QHostAddress &host, quint16 port);

} // namespace velkora

#endif
