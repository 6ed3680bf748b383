#ifndef VELKORA_DELIVERY_DESTINATION_H
#define VELKORA_DELIVERY_DESTINATION_H

// Where a job goes, as --to names it: a file, "-" for standard output, a device,
// serial:PORT?baud=N&flow=rtscts|xonxoff|none, tcp://HOST[:PORT], or printer:NAME, a
// queue of the system's print system.

#include "serialTransport.h"
#include "tcpTransport.h"
#include "transport.h"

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

} // namespace velkora

#endif
