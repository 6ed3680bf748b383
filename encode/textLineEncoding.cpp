#include "textLineEncoding.h"

#include "eightBitStrings.h"
#include "printerBytes.h"

#include <QtCore/QTextCodec>

namespace velkora {

QByteArray lineChunk(const QString &line)
{
    // Looked up for every line: the host may register or replace codecs between lines.
    const QTextCodec *gbk = QTextCodec::codecForName("GBK");
    // Without a GBK codec in the process, ASCII text still prints.
    const QByteArray encoded = gbk ? gbk->fromUnicode(line) : toEightBit(line);
    const int zero = encoded.indexOf('\0');
    return eightBitRoundTrip(encoded, zero < 0 ? encoded.size() : zero);
}

void appendTextLines(const QStringList &lines, QVector<QByteArray> &sendList)
{
    const QByteArray lineBreak = lineBreakChunk();
    for (int i = 0; i < lines.size(); ++i) {
        sendList.append(lineChunk(lines.at(i)));
        sendList.append(lineBreak);
    }
}

} // namespace velkora
