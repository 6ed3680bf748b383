#ifndef VELKORA_DELIVERY_DELIVERY_H
#define VELKORA_DELIVERY_DELIVERY_H

// Carries a job through a transport, chunk by chunk, in job order.

#include "chunkBlocks.h"
#include "outcome.h"
#include "transport.h"

#include <QtCore/QVector>

namespace velkora {

// Once part of the job has reached a printer, a failure says how much: the printer
// has printed that much, and sending the job again would print it twice. So does a
// stop signal (see support/processControl.h). paper is the job's length as the progress
// line shows it ("12.5 m"). Blocks that come to more or less than size (an input
// changed since it was counted) fail the job, before a job file is put in place.
// A job the plug-in made counts in its chunks; a job file sent as it is, whose chunks
// are of this program's cutting, in bytes.
enum class DeliveredCount { Chunks, Bytes };
Outcome<Done> deliver(ChunkRuns &runs, const JobSize &size, Transport &transport, bool showProgress,
                      const QString &paper, DeliveredCount count = DeliveredCount::Chunks);
// The blocks' chunks gathered into runs.
Outcome<Done> deliver(ChunkBlocks &blocks, const JobSize &size, Transport &transport, bool showProgress,
                      const QString &paper, DeliveredCount count = DeliveredCount::Chunks);

// A send list made whole, as one block.
Outcome<Done> deliver(const QVector<QByteArray> &sendList, Transport &transport, bool showProgress,
                      const QString &paper, DeliveredCount count = DeliveredCount::Chunks);

} // namespace velkora

#endif
