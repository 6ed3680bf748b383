#ifndef VELKORA_DECODE_PAPERBANDS_H
#define VELKORA_DECODE_PAPERBANDS_H

#include "jobReader.h"
#include "paperRenderer.h"

#include <QtCore/QIODevice>
#include <QtCore/QVector>
#include <QtGui/QImage>

namespace velkora {

// The paper of a job too long to hold, drawn a band of rows at a time. One reading of
// the whole job measures it and notes where to start reading again for each band;
// each band is then drawn from the job read anew from the last note above it, so
// that bands come in any order and memory stays bounded whatever the job's length.
// A picture turned back in its place shows in a band the rows that lie in the job at
// the other end of its run: those are read from the note above them, never held.
class PaperBands
{
public:
    explicit PaperBands(const PaperLook &look);

    int width() const;
    // Rows in a band: a few megabytes of pixels.
    int bandRows() const { return rowsInBand; }

    // Reads the whole job from its start: the warnings go to warning. Notes are kept for
    // the first maxRows rows only, so a job too long to draw costs no more memory.
    // False when the job cannot be read.
    bool measure(QIODevice &job, qint64 maxRows, const std::function<void(const DecodeWarning &)> &warning);
    qint64 rows() const { return paperRows; }
    // Whether the job holds a picture: a run of raster rows.
    bool hasPictures() const { return pictures; }

    // Draws the rows from top on into band (width() wide), white past the paper's end.
    // False when the job cannot be read.
    bool draw(QIODevice &job, qint64 top, QImage &band) const;

private:
    // Where an item starts, in the job and on the paper, and the picture it is part of.
    struct Mark
    {
        qint64 offset = 0;
        qint64 top = 0;
        PictureRun run;
    };

    // Each item from the last mark at or above top on, with its top as the job lays it,
    // until item gives false. False when the job cannot be read.
    bool readFrom(QIODevice &job, qint64 top, const std::function<bool(const PaperItem &, qint64)> &item) const;
    // The runs that reach into the rows from top to bottom, with their whole extent.
    bool runsMeeting(QIODevice &job, qint64 top, qint64 bottom, QVector<PictureRun> &runs) const;
    // The rows of run from top to bottom, turned back, read from the other end of the run.
    bool drawTurned(QIODevice &job, const PictureRun &run, qint64 top, qint64 bottom, PaperBandPainter &painter) const;

    const int scale;
    const bool asSent;
    const int rowsInBand;
    QVector<Mark> marks;
    qint64 paperRows = 0;
    bool pictures = false;
};

} // namespace velkora

#endif
