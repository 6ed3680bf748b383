#ifndef VELKORA_CUPS_JOBOUTPUT_H
#define VELKORA_CUPS_JOBOUTPUT_H

// Standard output, where a CUPS filter hands its job on to the backend. Chunks are
// gathered into large writes of whole chunks, and a write is carried to its end even
// when a signal interrupts it, so the printer never gets part of a chunk.

#include "outcome.h"

#include <QtCore/QByteArray>

namespace velkora {

class JobOutput
{
public:
    JobOutput();

    // Gathers the chunk; writes what is gathered once it makes a large write.
    Outcome<Done> add(const QByteArray &chunk);
    // Writes what is gathered: every chunk added has gone out when this returns.
    Outcome<Done> flush();

private:
    QByteArray pending;
};

} // namespace velkora

#endif
