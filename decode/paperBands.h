#ifndef VELKORA_DECODE_PAPERBANDS_H
#define VELKORA_DECODE_PAPERBANDS_H

#include "jobReader.h"

#include <QtCore/QIODevice>
#include <QtCore/QVector>
#include <QtGui/QImage>

namespace velkora {

// The paper of a job too long to hold, drawn a band of rows at a time. One reading of
// the whole job measures it and notes where to start reading again for each band;
// each band is then drawn from the job read anew from the last note above it, so
// that bands come in any order (a turned drawing starts at the job's end) and memory
// stays bounded whatever the job's length.
class PaperBands
{
public:
    explicit PaperBands(int scale);

    int width() const;
    // Rows in a band: a few megabytes of pixels.
    int bandRows() const { return rowsInBand; }

    // Reads the whole job from its start: the warnings go to warning. Notes are kept for
    // the first maxRows rows only, so a job too long to draw costs no more memory.
    // False when the job cannot be read.
    bool measure(QIODevice &job, qint64 maxRows, const std::function<void(const DecodeWarning &)> &warning);
    qint64 rows() const { return paperRows; }

    // Draws the rows from top on into band (width() wide), white past the paper's end.
    // False when the job cannot be read.
    bool draw(QIODevice &job, qint64 top, QImage &band) const;

private:
    // Where an item starts, in the job and on the paper.
    struct Mark
    {
        qint64 offset = 0;
        qint64 top = 0;
    };

    const int scale;
    const int rowsInBand;
    QVector<Mark> marks;
    qint64 paperRows = 0;
};

} // namespace velkora

#endif
