#ifndef VELKORA_DECODE_JOBREADER_H
#define VELKORA_DECODE_JOBREADER_H

#include "paperItem.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QVector>

namespace velkora {

// Something in the job that did not print as the printer would print it.
struct DecodeWarning
{
    int offset = 0;
    QString message; // one sentence, without the offset
};

struct DecodedJob
{
    PaperItems items;
    QVector<DecodeWarning> warnings;
};

// Reads a job as the printer does: raster row commands are dot lines, CR LF ends a
// text line, other bytes are GBK text. What it does not understand becomes a Gap item
// and a warning. Any input is fine.
DecodedJob decodeJob(const QByteArray &job);

} // namespace velkora

#endif
