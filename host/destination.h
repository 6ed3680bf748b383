#ifndef VELKORA_HOST_DESTINATION_H
#define VELKORA_HOST_DESTINATION_H

// Where a job goes, as --to names it: a file, "-" for standard output, a device,
// serial:PORT?baud=N&flow=rtscts|xonxoff|none, or tcp://HOST[:PORT].

#include "transport.h"

#include <memory>

namespace velkora {

struct DeliveryOptions
{
    QString destination = QStringLiteral("-");
    int connectTimeoutMs = 5000;
    int writeTimeoutMs = 30000;
    int retries = 2;
};

Outcome<std::shared_ptr<Transport>> transportFor(const DeliveryOptions &options);

} // namespace velkora

#endif
