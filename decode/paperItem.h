#ifndef VELKORA_DECODE_PAPERITEM_H
#define VELKORA_DECODE_PAPERITEM_H

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QVector>

namespace velkora {

// One thing the printer puts on the paper, in the order the job's bytes ask for it.
struct PaperItem
{
    enum Kind {
        DotLine,  // one raster row: dots holds 72 bytes, the leftmost dot in bit 7 of byte 0
        TextLine, // text up to a line break (or the end of the job): text holds it
        Feed,     // a line break with no text before it: one blank text line
        Gap       // bytes the printer does not understand: text says which
    };

    Kind kind = Feed;
    qint64 offset = 0; // where the item starts in the job
    qint64 size = 0;   // how many of the job's bytes it takes
    QByteArray dots;
    QString text;
};

typedef QVector<PaperItem> PaperItems;

} // namespace velkora

#endif
