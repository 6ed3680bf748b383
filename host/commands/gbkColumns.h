#ifndef VELKORA_HOST_COMMANDS_GBKCOLUMNS_H
#define VELKORA_HOST_COMMANDS_GBKCOLUMNS_H

// The columns a character takes on the printer's line: one for each byte GBK writes for
// it (two for a Chinese character, as the preview draws it), none where GBK has no form
// for it.

#include "support/outcome.h"

#include <QtCore/QByteArray>
#include <QtCore/QStringView>
#include <QtCore/QTextCodec>
#include <QtCore/QVector>

namespace velkora {

// The codec the plug-in encodes with: the host shares the toolkit with it.
Outcome<const QTextCodec *> gbkCodec();

// The codec is asked once for each block of 256 code points, as the text first uses
// it, and its answers kept: asking it for every character took most of the time of a
// large text.
class GbkColumns
{
public:
    explicit GbkColumns(const QTextCodec &gbk);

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
