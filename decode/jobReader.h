#ifndef VELKORA_DECODE_JOBREADER_H
#define VELKORA_DECODE_JOBREADER_H

#include "paperItem.h"

#include "lineLayout.h"

#include <QtCore/QByteArray>
#include <QtCore/QIODevice>
#include <QtCore/QString>
#include <QtCore/QVector>

#include <functional>

namespace velkora {

// Something in the job that did not print as the printer would print it.
struct DecodeWarning
{
    qint64 offset = 0;
    QString message; // one sentence, without the offset
};

struct DecodedJob
{
    PaperItems items;
    QVector<DecodeWarning> warnings;
};

// Where the items and warnings of a job go as they are read, in the job's order.
struct JobReading
{
    std::function<bool(const PaperItem &)> item;        // false stops the reading
    std::function<void(const DecodeWarning &)> warning; // may be empty
    // Dot lines without their dots, for a reader that cuts and counts the job and
    // draws none of it: the copy was an allocation a raster row.
    bool withoutDots = false;
};

// A text line longer than this is shown as lines of this many bytes: the reader holds
// one line at a time. A whole number of rows, so a line of one-cell or of two-cell
// characters wraps as it would whole.
const int longestTextLineBytes = cellsPerLine * 1024;

// Reads a job as the printer does: raster row commands are dot lines, CR LF ends a
// text line, other bytes are GBK text. What it does not understand becomes a Gap item
// and a warning. Any input is fine. It reads from the device's position on, which is
// offset start of the job and the start of an item, in pieces: memory stays bounded
// whatever the job's length. False when the device could not be read.
bool readJob(QIODevice &device, qint64 start, const JobReading &reading);

// The whole job at once, for a job that is in memory anyway.
DecodedJob decodeJob(const QByteArray &job);

} // namespace velkora

#endif
