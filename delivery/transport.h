#ifndef VELKORA_DELIVERY_TRANSPORT_H
#define VELKORA_DELIVERY_TRANSPORT_H

// The way the send list travels to the printer: whole chunks, in job order, a run of
// them at a time.

#include "chunkBlocks.h"
#include "outcome.h"

namespace velkora {

class Transport
{
public:
    virtual ~Transport() = default;

    // Nothing of the job has gone out when this fails, so it may try again.
    virtual Outcome<Done> open() = 0;
    // Returns once the run has left this process whole. A stop that comes meanwhile
    // ends it at the end of a chunk, the one under way finished within the write
    // timeout: a printer would read the next job's first bytes as the rest of it.
    virtual Outcome<Done> write(const ChunkRun &run) = 0;
    // The most bytes a run given to write() holds, but where one chunk is longer.
    virtual int longestRun() const { return runBytes; }
    // Ends the job; for a file, puts it in place.
    virtual Outcome<Done> finish() = 0;
    // Whether chunks written before a failure have already reached the printer,
    // which then says how far the job got.
    virtual bool printsAsItGoes() const { return true; }
    // A stop ends the job after the chunks written so far: what the system still holds
    // of them is let go to the printer where it can be, within the write timeout, so
    // that the printer ends on a whole command and deliveredBytes() counts it. The
    // failure says why it could not be.
    virtual Outcome<Done> endAfterStop() { return done; }
    // Of the bytes written so far, those that count as delivered, as deliveredMeaning()
    // says: every message of how far a job got is made from this.
    virtual qint64 deliveredBytes() const = 0;
    // "acknowledged by the printer's network stack", "handed to the system"...
    virtual QString deliveredMeaning() const = 0;
};

} // namespace velkora

#endif
