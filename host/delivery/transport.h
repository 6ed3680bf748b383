#ifndef VELKORA_HOST_DELIVERY_TRANSPORT_H
#define VELKORA_HOST_DELIVERY_TRANSPORT_H

// The way the send list travels to the printer, one chunk after another.

#include "support/outcome.h"

#include <QtCore/QByteArray>

namespace velkora {

class Transport
{
public:
    virtual ~Transport() = default;

    // Nothing of the job has gone out when this fails, so it may try again.
    virtual Outcome<Done> open() = 0;
    // Returns once the chunk has left this process whole.
    virtual Outcome<Done> write(const QByteArray &chunk) = 0;
    // Ends the job; for a file, puts it in place.
    virtual Outcome<Done> finish() = 0;
    // Whether chunks written before a failure have already reached the printer,
    // which then says how far the job got.
    virtual bool printsAsItGoes() const { return true; }
    // Of the bytes written so far, those that count as delivered, as deliveredMeaning()
    // says: every message of how far a job got is made from this.
    virtual qint64 deliveredBytes() const = 0;
    // "acknowledged by the printer", "handed to the system"...
    virtual QString deliveredMeaning() const = 0;
};

} // namespace velkora

#endif
