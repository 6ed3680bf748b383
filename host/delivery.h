#ifndef VELKORA_HOST_DELIVERY_H
#define VELKORA_HOST_DELIVERY_H

// Carries a send list through a transport, chunk by chunk, in list order.

#include "failure.h"
#include "progress.h"
#include "transport.h"

#include <QtCore/QVector>

namespace velkora {

// Once part of the job has reached a printer, a failure says how much: the printer
// has printed that much, and sending the job again would print it twice. So does a
// stop signal (see stopRequest.h). paperDots is the job's length, for the progress line.
Failure deliver(const QVector<QByteArray> &sendList, Transport &transport, bool showProgress, qint64 paperDots);

} // namespace velkora

#endif
