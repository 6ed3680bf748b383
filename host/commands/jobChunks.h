#ifndef VELKORA_HOST_COMMANDS_JOBCHUNKS_H
#define VELKORA_HOST_COMMANDS_JOBCHUNKS_H

// A job's bytes cut into chunks where the printer's commands end: a raster row, a
// text line with its line break, a line break, a run of bytes it does not read. Sent
// in this order they are the job byte for byte, and each chunk counts as paper as the
// plug-in's own would.

#include <paperItem.h>

#include <QtCore/QByteArray>
#include <QtCore/QVector>

namespace velkora {

// items are the job's, as decode's reader reads them.
QVector<QByteArray> jobChunks(const QByteArray &job, const PaperItems &items);

} // namespace velkora

#endif
