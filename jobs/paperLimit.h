#ifndef VELKORA_JOBS_PAPERLIMIT_H
#define VELKORA_JOBS_PAPERLIMIT_H

// A job counted and held to the paper max-length allows, before anything of it goes out,
// and its paper told as velkora-print tells a length.

#include "chunkBlocks.h"
#include "jobLimits.h"
#include "outcome.h"

#include "paperRows.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QVector>

namespace velkora {

// Whether the job's paper counted so far is all of it, or more of the job follows.
enum class JobPaper { whole, soFar };

// The paper a job of paperDots dot rows takes, as the progress line shows it ("12.5 m"),
// or the input failure over max-length that says how long it is and the max-length that prints it,
// by the same count to the dot row.
Outcome<QString> paperWithinLimit(qint64 paperDots, double maxPaperMetres, JobPaper paper = JobPaper::whole);

// A raster row is the least paper a byte can take: a job within maxPaperMetres holds
// no more bytes than this, and its files need not be read any further.
qint64 mostJobBytes(double maxPaperMetres);

// What a job comes to, counted in one walk over its chunks as its lists are made: the
// size the delivery holds it to, and its paper.
class JobCount
{
public:
    void add(const QVector<QByteArray> &chunks);

    const JobSize &size() const { return jobSize; }
    // As paperWithinLimit gives it.
    Outcome<QString> paperWithin(double maxPaperMetres) const;

private:
    JobSize jobSize;
    PaperRows paper;
};

// The size of all of a job's runs, read; the first failure among them stops it.
Outcome<JobSize> countRuns(ChunkRuns &runs);

// All of a job's blocks in one send list, for a host that sends a job made whole: its
// paper is held to maxPaperMetres as it grows, so that a job far too long is refused
// before it is held.
Outcome<QVector<QByteArray>> wholeSendList(ChunkBlocks &blocks, double maxPaperMetres);
// The same of runs, cut into their chunks.
Outcome<QVector<QByteArray>> wholeSendList(ChunkRuns &runs, double maxPaperMetres);

} // namespace velkora

#endif
