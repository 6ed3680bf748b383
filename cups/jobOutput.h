#ifndef VELKORA_CUPS_JOBOUTPUT_H
#define VELKORA_CUPS_JOBOUTPUT_H

// Standard output, where a CUPS filter hands its job on to the backend.

#include "support/outcome.h"

#include <QtCore/QByteArray>
#include <QtCore/QVector>

namespace velkora {

// Every chunk in order, flushed at the end, so a page has gone out when this returns.
Outcome<Done> writeSendList(const QVector<QByteArray> &sendList);

} // namespace velkora

#endif
