#ifndef VELKORA_JOBS_CHUNKBLOCKS_H
#define VELKORA_JOBS_CHUNKBLOCKS_H

// A job handed to the delivery a block of chunks at a time, so that no more of it is
// held than one block while it goes out.

#include "outcome.h"

#include <QtCore/QByteArray>
#include <QtCore/QVector>

namespace velkora {

class ChunkBlocks
{
public:
    virtual ~ChunkBlocks() = default;

    // The next chunks in job order; an empty block once the job is all given. Blocks
    // end between printed lines, so that the paper each takes adds up to the job's.
    virtual Outcome<QVector<QByteArray>> next() = 0;
};

// A send list made whole, handed on as one block. Shared, not copied: the toolkit's
// containers are implicitly shared.
class WholeList : public ChunkBlocks
{
public:
    explicit WholeList(const QVector<QByteArray> &list) : sendList(list) {}

    Outcome<QVector<QByteArray>> next() override
    {
        QVector<QByteArray> block;
        block.swap(sendList);
        return block;
    }

private:
    QVector<QByteArray> sendList;
};

// Each of the job's blocks in turn to take, up to the empty one that ends it; the first
// failure, of a block or of take, stops it.
template <typename Take>
Outcome<Done> takeEachBlock(ChunkBlocks &blocks, Take take)
{
    for (;;) {
        const Outcome<QVector<QByteArray>> block = blocks.next();
        if (block.failed())
            return block.failure();
        if (block.value().isEmpty())
            return done;
        const Outcome<Done> taken = take(block.value());
        if (taken.failed())
            return taken;
    }
}

// Chunks of the job, one after another in bytes; ends holds where each ends in bytes.
struct ChunkRun
{
    QByteArray bytes;
    QVector<int> ends;
};

// What the delivery writes at a time: runs of whole chunks of up to this much, a system
// call each (a longer chunk is a run of its own), not one for every 76-byte dot line. A
// transport may take longer runs (Transport::longestRun).
const int runBytes = 64 * 1024;

// A job handed on as runs of whole chunks, for a source that holds the job's bytes
// anyway: the chunks are where the run's ends say, with no QByteArray cut for each.
class ChunkRuns
{
public:
    virtual ~ChunkRuns() = default;

    // The next run in job order, of up to runLimit() bytes but where one chunk is
    // longer; an empty run once the job is all given. Runs end between printed lines.
    virtual Outcome<ChunkRun> next() = 0;

    // Runs of up to bytes from the next on, for a transport that takes more at a call.
    void limitRunsTo(int bytes) { limit = bytes; }
    int runLimit() const { return limit; }

private:
    int limit = runBytes;
};

// What the job comes to, counted before it is sent.
struct JobSize
{
    qint64 chunks = 0;
    qint64 bytes = 0;
};

} // namespace velkora

#endif
