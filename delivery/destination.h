#ifndef VELKORA_DELIVERY_DESTINATION_H
#define VELKORA_DELIVERY_DESTINATION_H

// Where a job goes, as --to names it: a file, "-" for standard output, a device,
// serial:PORT?baud=N&flow=rtscts|xonxoff|none, tcp://HOST[:PORT], or printer:NAME, a
// queue of the system's print system. Read in destination.cpp; the values that look
// like a network printer's address in addressLikeDestination.cpp, and a destination
// that is one of the job's own inputs refused in inputAsDestination.cpp.

#include "outcome.h"
#include "serialTransport.h"
#include "tcpTransport.h"
#include "transport.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <memory>

namespace velkora {

// A destination read, before anything is opened.
struct Destination
{
    enum Kind { File, Device, Serial, Tcp, PrintQueue };
    Kind kind = Device;
    // The file or the device; "-" is standard output.
    QString path = QStringLiteral("-");
    SerialSettings serial;
    // The host and the port; the timeouts and retries come from the options.
    TcpSettings tcp;
    // The print queue's name.
    QString queue;
};

struct DeliveryOptions
{
    // --to, read where the options are.
    Destination destination;
    int connectTimeoutMs = 5000;
    int writeTimeoutMs = 30000;
    int closeTimeoutMs = 3000;
    int retries = 2;
    // A progress line on standard error while the job goes out.
    bool showProgress = false;
};

// Every part of --to checked; a file or a device told apart by what is there now.
Outcome<Destination> parseDestination(const QString &destination);

Outcome<std::unique_ptr<Transport>> transportFor(const DeliveryOptions &options);

// --to values that name a network printer without tcp://, which would otherwise make
// a file of that name and print nothing: the tcp:// destination meant, or an empty
// string when destination does not look like an address: an IPv4 literal, a bracketed
// or bare IPv6 literal, NAME:PORT, or tcp: without the slashes. A name with a slash in
// it is a path.
QString meantTcpDestination(const QString &destination);

// For tcp://AUTHORITY with an unbracketed IPv6 literal: tcp://[LITERAL]; else empty.
QString bracketedTcpDestination(const QString &authority);

// A job sent to one of its own inputs would replace the text or picture with printer
// bytes. The same file is told by its device and inode, however it is named: a hard
// link, a symbolic link, ./r.txt for r.txt, or standard input and output redirected.
// The usage failure when destination is one of the regular files in inputs ("-" is
// standard input); none otherwise.
Outcome<Done> refuseInputAsDestination(const QStringList &inputs, const Destination &destination);

} // namespace velkora

#endif
