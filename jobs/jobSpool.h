#ifndef VELKORA_JOBS_JOBSPOOL_H
#define VELKORA_JOBS_JOBSPOOL_H

// A job made once, block by block, into a temporary file without a name (see
// support/terminalInput.h), and handed to the delivery from there a block at a time, its
// chunks as they were made: the job is checked whole before anything is sent, and is
// not made twice to be sent.

#include "chunkBlocks.h"
#include "terminalInput.h"
#include "outcome.h"

#include <QtCore/QByteArray>
#include <QtCore/QVector>

#include <memory>

namespace velkora {

class JobSpool
{
public:
    // A file system too full for the job is an output failure: nothing is sent.
    Outcome<Done> append(const QVector<QByteArray> &block);

    // The chunks from the first on; the spool outlives them.
    std::unique_ptr<ChunkBlocks> blocks() const;

private:
    InputSpool file;
};

} // namespace velkora

#endif
