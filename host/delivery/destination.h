#ifndef VELKORA_HOST_DELIVERY_DESTINATION_H
#define VELKORA_HOST_DELIVERY_DESTINATION_H

// Where a job goes, as --to names it: a file, "-" for standard output, a device,
// serial:PORT?baud=N&flow=rtscts|xonxoff|none, or tcp://HOST[:PORT].

#include "serialTransport.h"
#include "tcpTransport.h"
#include "transport.h"

#include <memory>

namespace velkora {

struct DeliveryOptions
{
    QString destination = QStringLiteral("-");
    int connectTimeoutMs = 5000;
    int writeTimeoutMs = 30000;
    int closeTimeoutMs = 3000;
    int retries = 2;
    // A progress line on standard error while the job goes out.
    bool showProgress = false;
};

// A destination read, before anything is opened.
struct Destination
{
    enum Kind { File, Device, Serial, Tcp };
    Kind kind = File;
    // The file or the device; "-" is standard output.
    QString path;
    SerialSettings serial;
    // The host and the port; the timeouts and retries come from the options.
    TcpSettings tcp;
};

Outcome<Destination> parseDestination(const QString &destination);

Outcome<std::shared_ptr<Transport>> transportFor(const DeliveryOptions &options);

} // namespace velkora

#endif
