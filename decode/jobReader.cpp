#include "jobReader.h"

#include <printerBytes.h>

#include <QtCore/QTextCodec>

#include <algorithm>
#include <cstring>

namespace velkora {

namespace {

QString hexByte(unsigned char byte)
{
    return QStringLiteral("0x") + QString::number(uint(byte), 16).toUpper().rightJustified(2, QLatin1Char('0'));
}

class JobReader
{
public:
    explicit JobReader(const QByteArray &job)
        : job(job), bytes(reinterpret_cast<const unsigned char *>(job.constData())), size(job.size())
    {
    }

    DecodedJob read()
    {
        while (at < size) {
            const unsigned char byte = bytes[at];
            if (byte == escape)
                readEscape();
            else if (byte == carriageReturn || byte == lineFeed)
                readLineBreak();
            else if (byte < 0x20 || byte == 0x7F)
                markGap(at, 1, QStringLiteral("control byte %1").arg(hexByte(byte)));
            else
                readTextByte();
        }
        if (textStart >= 0) {
            warn(textStart, QStringLiteral("the job ends inside a text line, without CR LF"));
            endText(size, 0);
        }
        closeGap();
        std::stable_sort(result.warnings.begin(), result.warnings.end(),
                         [](const DecodeWarning &a, const DecodeWarning &b) { return a.offset < b.offset; });
        return result;
    }

private:
    int remaining() const { return size - at; }

    void readEscape()
    {
        const int headPresent = qMin(remaining(), rasterRowHeadSize);
        if (std::memcmp(bytes + at, rasterRowHead, size_t(headPresent)) == 0) {
            readRasterRow(headPresent);
            return;
        }
        // An escape's command is one printable character; anything else starts anew.
        const bool hasCommand = remaining() > 1 && bytes[at + 1] >= 0x20 && bytes[at + 1] < 0x7F;
        QString reason = QStringLiteral("unknown escape ESC");
        if (hasCommand)
            reason += QStringLiteral(" %1 (%2)").arg(QString(QLatin1Char(char(bytes[at + 1]))), hexByte(bytes[at + 1]));
        markGap(at, hasCommand ? 2 : 1, reason);
    }

    void readRasterRow(int headPresent)
    {
        if (headPresent < rasterRowHeadSize) {
            markCutShort(QStringLiteral("%1 of its %2 head bytes").arg(headPresent).arg(rasterRowHeadSize));
            return;
        }
        if (remaining() < rasterRowCommandSize) {
            markCutShort(QStringLiteral("%1 of its %2 data bytes").arg(remaining() - rasterRowHeadSize).arg(dataAreaSize));
            return;
        }
        if (textStart >= 0) {
            warn(textStart, QStringLiteral("text without CR LF before the raster row command at offset %1, shown as a line of its own").arg(at));
            endText(at, 0);
        }
        PaperItem line;
        line.kind = PaperItem::DotLine;
        line.offset = at;
        line.size = rasterRowCommandSize;
        line.dots = job.mid(at + rasterRowHeadSize, dataAreaSize);
        append(line);
        at += rasterRowCommandSize;
    }

    void readLineBreak()
    {
        if (bytes[at] == lineFeed) {
            markGap(at, 1, QStringLiteral("LF without CR before it"));
            return;
        }
        if (remaining() < 2 || bytes[at + 1] != lineFeed) {
            markGap(at, 1, QStringLiteral("CR without LF after it"));
            return;
        }
        if (textStart >= 0) {
            endText(at, 2);
        } else {
            PaperItem feed;
            feed.kind = PaperItem::Feed;
            feed.offset = at;
            feed.size = 2;
            append(feed);
        }
        at += 2;
    }

    void readTextByte()
    {
        if (textStart < 0)
            textStart = at;
        ++at;
    }

    // Ends the text that started at textStart before offset end; lineBreak bytes follow it.
    void endText(int end, int lineBreak)
    {
        PaperItem line;
        line.kind = PaperItem::TextLine;
        line.offset = textStart;
        line.size = end - textStart + lineBreak;
        line.text = gbkText(textStart, end - textStart);
        textStart = -1;
        append(line);
    }

    QString gbkText(int offset, int length)
    {
        const char *text = job.constData() + offset;
        if (!gbk) {
            if (!toldNoGbk)
                warn(offset, QStringLiteral("the toolkit has no GBK codec, so the text is shown as Latin-1"));
            toldNoGbk = true;
            return QString::fromLatin1(text, length);
        }
        const QByteArray bytes = QByteArray::fromRawData(text, length);
        QString decoded = gbk->toUnicode(bytes);
        // The codec neither counts what it replaces nor keeps a character cut short at
        // the end, so text that does not encode back to its bytes was not GBK.
        const QByteArray encoded = gbk->fromUnicode(decoded);
        if (encoded != bytes) {
            if (encoded.size() < bytes.size() && bytes.startsWith(encoded))
                decoded += QChar(QChar::ReplacementCharacter);
            warn(offset, QStringLiteral("text line holds bytes that are not GBK, shown as U+FFFD"));
        }
        return decoded;
    }

    // A command cut short is a gap of its own, to the end of the job.
    void markCutShort(const QString &after)
    {
        closeGap();
        markGap(at, remaining(), QStringLiteral("raster row command cut short by the end of the job after ") + after);
        closeGap();
    }

    // Bytes the printer does not understand. Neighbouring ones make one gap.
    void markGap(int offset, int length, const QString &reason)
    {
        if (textStart >= 0)
            endText(offset, 0);
        at = offset + length;
        if (gapIndex >= 0) {
            PaperItem &gap = result.items[gapIndex];
            if (gap.offset + gap.size == offset) {
                gap.size += length;
                return;
            }
        }
        closeGap();
        PaperItem gap;
        gap.kind = PaperItem::Gap;
        gap.offset = offset;
        gap.size = length;
        gap.text = reason;
        result.items.append(gap);
        gapIndex = result.items.size() - 1;
    }

    void closeGap()
    {
        if (gapIndex < 0)
            return;
        const PaperItem &gap = result.items.at(gapIndex);
        warn(gap.offset, QStringLiteral("%1; %2 %3 shown as a gap")
                             .arg(gap.text, QString::number(gap.size),
                                  gap.size == 1 ? QStringLiteral("byte") : QStringLiteral("bytes")));
        gapIndex = -1;
    }

    void append(const PaperItem &item)
    {
        closeGap();
        result.items.append(item);
    }

    void warn(int offset, const QString &message)
    {
        DecodeWarning warning;
        warning.offset = offset;
        warning.message = message;
        result.warnings.append(warning);
    }

    const QByteArray &job;
    const unsigned char *bytes;
    const int size;
    const QTextCodec *const gbk = QTextCodec::codecForName("GBK");
    bool toldNoGbk = false;
    int at = 0;
    int textStart = -1;
    int gapIndex = -1;
    DecodedJob result;
};

} // namespace

DecodedJob decodeJob(const QByteArray &job)
{
    return JobReader(job).read();
}

} // namespace velkora
