// printTextData on whatever list of UTF-16 lines the input holds, unpaired surrogates,
// U+0000, CR and LF included, held to the GBK codec's own bytes. The input:
//   byte 0       chunks the send list holds before the call, 0 to 3
//   then lines   each a length byte n and n UTF-16 code units, little-endian; an n of
//                255 is a null string, and the last line takes what bytes are left

#include "fuzzCheck.h"
#include "fuzzInput.h"
#include "fuzzedPlugin.h"

#include "gbkBytes.h"
#include "printerBytes.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVector>

namespace {

const uint8_t nullLine = 255;

QStringList fuzzedLines(FuzzInput &input)
{
    QStringList lines;
    while (!input.atEnd()) {
        const uint8_t length = input.byte();
        if (length == nullLine) {
            lines.append(QString());
            continue;
        }
        QString line;
        for (int i = 0; i < length && input.remaining() >= 2; ++i)
            line.append(QChar(input.uint16()));
        lines.append(line);
    }
    return lines;
}

// The line's GBK bytes up to the first zero byte, as the printer is to get them.
QByteArray expectedLineChunk(const QTextCodec &gbk, const QString &line)
{
    const QByteArray encoded = gbk.fromUnicode(line);
    const int zero = encoded.indexOf('\0');
    return zero < 0 ? encoded : encoded.left(zero);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzzedPlugin();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QTextCodec *gbk = velkora::gbkCodec();
    FUZZ_CHECK(gbk);
    FuzzInput input(data, size);
    const int earlierChunks = input.byte() % 4;
    const QStringList lines = fuzzedLines(input);

    const QStringList linesBefore = lines;
    const QVector<QByteArray> earlier(earlierChunks, QByteArray("earlier\r\n"));
    QVector<QByteArray> sendList = earlier;
    FUZZ_CHECK(fuzzedPlugin().printTextData(lines, sendList) == 1);

    FUZZ_CHECK(lines == linesBefore);
    FUZZ_CHECK(sendList.size() == earlierChunks + 2 * lines.size());
    FUZZ_CHECK(sendList.mid(0, earlierChunks) == earlier);
    for (int i = 0; i < lines.size(); ++i) {
        const QByteArray &chunk = sendList.at(earlierChunks + 2 * i);
        FUZZ_CHECK(!chunk.contains('\0'));
        FUZZ_CHECK(chunk == expectedLineChunk(*gbk, lines.at(i)));
        FUZZ_CHECK(sendList.at(earlierChunks + 2 * i + 1) == velkora::lineBreakChunk());
    }
    return 0;
}
