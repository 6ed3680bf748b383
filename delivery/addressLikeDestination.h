#ifndef VELKORA_DELIVERY_ADDRESSLIKEDESTINATION_H
#define VELKORA_DELIVERY_ADDRESSLIKEDESTINATION_H

// --to values that name a network printer without tcp://, which would otherwise make
// a file of that name and print nothing.

#include <QtCore/QString>

namespace velkora {

// The tcp:// destination meant, or an empty string when destination does not look
// like an address: an IPv4 literal, a bracketed or bare IPv6 literal, NAME:PORT, or
// tcp: without the slashes. A name with a slash in it is a path.
QString meantTcpDestination(const QString &destination);

// For tcp://AUTHORITY with an unbracketed IPv6 literal: tcp://[LITERAL]; else empty.
QString bracketedTcpDestination(const QString &authority);

} // namespace velkora

#endif
