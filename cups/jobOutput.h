#ifndef VELKORA_CUPS_JOBOUTPUT_H
#define VELKORA_CUPS_JOBOUTPUT_H

// Standard output, where a CUPS filter hands its job on to the backend.

#include "failure.h"

#include <QtCore/QByteArray>
#include <QtCore/QVector>

namespace velkora {

// Every chunk in order, flushed at the end, so a page has gone out when this returns.
Failure writeSendList(const QVector<QByteArray> &sendList);

} // namespace velkora

#endif
