#ifndef VELKORA_PRINTER_GBKCELLS_H
#define VELKORA_PRINTER_GBKCELLS_H

// The cells a character takes on the printer's row, by the bytes the toolkit's GBK codec
// writes for it (lineLayout.h); none where the codec has no form for it.

#include <QtCore/QByteArray>
#include <QtCore/QStringView>
#include <QtCore/QTextCodec>
#include <QtCore/QVector>

namespace velkora {

// The codec is asked once for each block of 256 code points, as the text first uses
// it, and its answers kept: asking it for every character took most of the time of a
// large text.
class GbkCells
{
public:
    explicit GbkCells(const QTextCodec &gbk);

    // One code point: one UTF-16 unit, or two for a surrogate pair.
    int of(QStringView character);

private:
    QByteArray blockAt(ushort first) const;

    const QTextCodec &gbk;
    // By the code point's high byte; each empty until asked for.
    QVector<QByteArray> blocks;
};

} // namespace velkora

#endif
