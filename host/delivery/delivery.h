#ifndef VELKORA_HOST_DELIVERY_DELIVERY_H
#define VELKORA_HOST_DELIVERY_DELIVERY_H

// Carries a send list through a transport, chunk by chunk, in list order.

#include "support/outcome.h"
#include "transport.h"

#include <QtCore/QVector>

namespace velkora {

// Once part of the job has reached a printer, a failure says how much: the printer
// has printed that much, and sending the job again would print it twice. So does a
// stop signal (see support/stopRequest.h). paper is the job's length as the progress
// line shows it ("12.5 m"). A job the plug-in made counts in its chunks; a job file
// sent as it is, whose chunks are of this program's cutting, in bytes.
enum class DeliveredCount { Chunks, Bytes };
Outcome<Done> deliver(const QVector<QByteArray> &sendList, Transport &transport, bool showProgress,
                      const QString &paper, DeliveredCount count = DeliveredCount::Chunks);

} // namespace velkora

#endif
