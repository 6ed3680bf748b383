#include "encoders.h"

#include "eightBitStrings.h"
#include "gbkBytes.h"
#include "printerBytes.h"

#include <cstring>
#include <utility>

namespace velkora {

QByteArray lineChunk(const QString &line)
{
    // Looked up for every line: the host may register or replace codecs between lines.
    const QTextCodec *gbk = gbkCodec();
    // Without a GBK codec in the process, ASCII text still prints.
    QByteArray encoded = gbk ? gbk->fromUnicode(line) : toEightBit(line);
    const char *bytes = encoded.constData();
    if (const void *zero = std::memchr(bytes, 0, size_t(encoded.size())))
        encoded.truncate(int(static_cast<const char *>(zero) - bytes));
    return eightBitRoundTrip(std::move(encoded));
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
