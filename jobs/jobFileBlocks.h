#ifndef VELKORA_JOBS_JOBFILEBLOCKS_H
#define VELKORA_JOBS_JOBFILEBLOCKS_H

// Job files read one after another as the one job they make together (the printer
// sees no seam between them), in pieces, and cut into chunks where the printer's
// commands end: a raster row, a text line with its line break, a line break, a run of
// bytes it does not read. Sent in this order they are the job byte for byte. No more
// is held than a piece, a run of chunks and a run of unreadable bytes. The chunks are
// copied from the pieces into their run, a raster row 76 bytes: nothing is allocated
// for one (a few allocations a row were most of a job's time under Wine's heap).

#include "chunkBlocks.h"
#include "outcome.h"

#include "rereadableInput.h"

#include "jobReader.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QVector>

#include <memory>

namespace velkora {

class JobStream;

class JobFileBlocks : public ChunkRuns
{
public:
    enum Reading {
        // Whatever the printer would not read as meant stops the job, once all of it
        // is read: the first problem is told with its file and offset, the rest counted.
        RefusingUnreadable,
        AsItIs
    };

    // The inputs from their first byte. Reading fails, over max-length, once they hold
    // more bytes than a job within maxPaperMetres can (see mostJobBytes). sendAnyway,
    // if the host has a way to send a refused job as it is, says it.
    JobFileBlocks(const QVector<RereadableInput *> &inputs, double maxPaperMetres, Reading reading,
                  const QString &sendAnyway = QString());
    ~JobFileBlocks() override;

    Outcome<ChunkRun> next() override;

    // The paper the printer's reading of the blocks so far takes.
    qint64 paperDots() const { return dots; }

private:
    bool take(const PaperItem &item);
    Failure unreadable() const;

    std::unique_ptr<JobStream> stream;
    Reading reading;
    QString sendAnyway;
    JobReading reader;
    qint64 chunkStart = 0;
    ChunkRun run;
    qint64 dots = 0;
    bool stopped = false;
    bool ended = false;
    DecodeWarning firstProblem;
    qint64 problems = 0;
};

} // namespace velkora

#endif
