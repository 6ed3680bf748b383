#include "jobReader.h"

#include "gbkBytes.h"
#include "printerBytes.h"

#include <QtCore/QBuffer>

#include <cstring>

namespace velkora {

namespace {

QString hexByte(unsigned char byte)
{
    return QStringLiteral("0x") + QString::number(uint(byte), 16).toUpper().rightJustified(2, QLatin1Char('0'));
}

// Bytes read from the device at a time. The reader keeps the text line under way and
// at most one such piece besides.
const int pieceBytes = 64 * 1024;

class JobReader
{
public:
    JobReader(QIODevice &device, qint64 start, const JobReading &reading)
        : device(device)
        , reading(reading)
        , bufferStart(start)
        , at(start)
    {
    }

    bool read()
    {
        while (!stopped && remaining() > 0) {
            const unsigned char byte = byteAt(at);
            if (byte == escape)
                readEscape();
            else if (byte == carriageReturn || byte == lineFeed)
                readLineBreak();
            else if (isControlByte(byte))
                readControlBytes();
            else
                readTextByte();
        }
        if (failed)
            return false;
        if (stopped)
            return true;
        if (textStart >= 0) {
            warn(textStart, QStringLiteral("the job ends inside a text line, without CR LF"));
            endText(at, 0);
        }
        closeGap();
        return true;
    }

private:
    // The bytes from at on that the reader looks at before it decides, at most one
    // raster row command's worth: fewer only at the end of the job.
    int remaining()
    {
        const int wanted = rasterRowCommandSize;
        while (!exhausted && bufferStart + buffer.size() - at < wanted)
            readPiece();
        return int(qMin<qint64>(wanted, bufferStart + buffer.size() - at));
    }

    void readPiece()
    {
        const qint64 keep = textStart >= 0 ? textStart : at;
        buffer.remove(0, int(keep - bufferStart));
        bufferStart = keep;
        const int kept = buffer.size();
        buffer.resize(kept + pieceBytes);
        const qint64 got = device.read(buffer.data() + kept, pieceBytes);
        failed = got < 0;
        exhausted = got <= 0;
        buffer.resize(kept + int(qMax<qint64>(got, 0)));
    }

    const unsigned char *bytesAt(qint64 offset) const
    {
        return reinterpret_cast<const unsigned char *>(buffer.constData()) + (offset - bufferStart);
    }

    unsigned char byteAt(qint64 offset) const { return *bytesAt(offset); }

    static bool isControlByte(unsigned char byte)
    {
        return (byte < 0x20 && byte != escape && byte != carriageReturn && byte != lineFeed) || byte == 0x7F;
    }

    // Past the whole eight-byte words from on that hold only control bytes below 0x20
    // (none ESC, CR or LF), looked at a word at a time.
    static const unsigned char *pastControlWords(const unsigned char *from, const unsigned char *end)
    {
        const quint64 ones = 0x0101010101010101ULL;
        const quint64 highBits = 0x8080808080808080ULL;
        // Whether a byte of word is byte: a byte of the difference is then zero.
        const auto holds = [&](quint64 word, unsigned char byte) {
            const quint64 difference = word ^ (ones * byte);
            return ((difference - ones) & ~difference & highBits) != 0;
        };
        for (; end - from >= 8; from += 8) {
            quint64 word;
            std::memcpy(&word, from, sizeof word);
            if ((word & (ones * 0xE0)) != 0 || holds(word, escape) || holds(word, carriageReturn)
                || holds(word, lineFeed))
                break;
        }
        return from;
    }

    // A run of control bytes makes one gap: taken as far as the buffer holds them, its
    // reason written once, not a byte at a time (30 MB of zero bytes took seconds).
    void readControlBytes()
    {
        const unsigned char first = byteAt(at);
        const unsigned char *const begin = bytesAt(at);
        const unsigned char *const end = bytesAt(bufferStart + buffer.size());
        const unsigned char *run = pastControlWords(begin + 1, end);
        while (run != end && isControlByte(*run))
            ++run;
        markGap(at, run - begin, QStringLiteral("control byte %1").arg(hexByte(first)));
    }

    void readEscape()
    {
        const int headPresent = qMin(remaining(), rasterRowHeadSize);
        if (std::memcmp(bytesAt(at), rasterRowHead, size_t(headPresent)) == 0) {
            readRasterRow(headPresent);
            return;
        }
        // An escape's command is one printable character; anything else starts anew.
        const unsigned char command = remaining() > 1 ? byteAt(at + 1) : 0;
        const bool hasCommand = command >= 0x20 && command < 0x7F;
        QString reason = QStringLiteral("unknown escape ESC");
        if (hasCommand)
            reason += QStringLiteral(" %1 (%2)").arg(QString(QLatin1Char(char(command))), hexByte(command));
        markGap(at, hasCommand ? 2 : 1, reason);
    }

    void readRasterRow(int headPresent)
    {
        if (headPresent < rasterRowHeadSize) {
            markCutShort(QStringLiteral("%1 of its %2 head bytes").arg(headPresent).arg(rasterRowHeadSize));
            return;
        }
        if (remaining() < rasterRowCommandSize) {
            markCutShort(
                QStringLiteral("%1 of its %2 data bytes").arg(remaining() - rasterRowHeadSize).arg(dataAreaSize));
            return;
        }
        if (textStart >= 0) {
            warn(textStart,
                 QStringLiteral(
                     "text without CR LF before the raster row command at offset %1, shown as a line of its own")
                     .arg(at));
            endText(at, 0);
        }
        PaperItem line;
        line.kind = PaperItem::DotLine;
        line.offset = at;
        line.size = rasterRowCommandSize;
        if (!reading.withoutDots)
            line.dots = QByteArray(reinterpret_cast<const char *>(bytesAt(at + rasterRowHeadSize)), dataAreaSize);
        at += rasterRowCommandSize;
        append(line);
    }

    void readLineBreak()
    {
        if (byteAt(at) == lineFeed) {
            markGap(at, 1, QStringLiteral("LF without CR before it"));
            return;
        }
        if (remaining() < 2 || byteAt(at + 1) != lineFeed) {
            markGap(at, 1, QStringLiteral("CR without LF after it"));
            return;
        }
        if (textStart >= 0) {
            endText(at, 2);
            at += 2;
            return;
        }
        PaperItem feed;
        feed.kind = PaperItem::Feed;
        feed.offset = at;
        feed.size = 2;
        at += 2;
        append(feed);
    }

    void readTextByte()
    {
        if (textStart < 0) {
            textStart = at;
        } else if (characters.betweenCharacters() && at - textStart >= longestTextLineBytes) {
            warn(textStart,
                 QStringLiteral("text line of more than %1 bytes without CR LF, shown in lines of that length")
                     .arg(longestTextLineBytes));
            endText(at, 0);
            textStart = at;
        }
        // A long line is cut between characters, never inside one.
        characters.next(byteAt(at));
        ++at;
    }

    // Ends the text that started at textStart before offset end; lineBreak bytes follow it.
    void endText(qint64 end, int lineBreak)
    {
        PaperItem line;
        line.kind = PaperItem::TextLine;
        line.offset = textStart;
        line.size = end - textStart + lineBreak;
        line.text = gbkText(textStart, int(end - textStart));
        textStart = -1;
        characters = GbkCharacters();
        append(line);
    }

    QString gbkText(qint64 offset, int length)
    {
        const char *text = reinterpret_cast<const char *>(bytesAt(offset));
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
            // Told where the bytes stop encoding back, as the bytes they are: a character
            // of GBK is one or two of them.
            int first = 0;
            while (first < qMin(encoded.size(), bytes.size()) && encoded.at(first) == bytes.at(first))
                ++first;
            warn(offset + first, QStringLiteral("text line holds bytes that are not GBK: %1")
                                     .arg(QString::fromLatin1(bytes.mid(first, 2).toHex(' ').toUpper())));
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
    void markGap(qint64 offset, qint64 length, const QString &reason)
    {
        if (textStart >= 0)
            endText(offset, 0);
        at = offset + length;
        if (gapOpen && gap.offset + gap.size == offset) {
            gap.size += length;
            return;
        }
        closeGap();
        gap = PaperItem();
        gap.kind = PaperItem::Gap;
        gap.offset = offset;
        gap.size = length;
        gap.text = reason;
        gapOpen = true;
    }

    // A gap is complete once anything else comes after it.
    void closeGap()
    {
        if (!gapOpen)
            return;
        gapOpen = false;
        warn(gap.offset, QStringLiteral("%1; %2 %3 shown as a gap")
                             .arg(gap.text, QString::number(gap.size),
                                  gap.size == 1 ? QStringLiteral("byte") : QStringLiteral("bytes")));
        deliver(gap);
    }

    void append(const PaperItem &item)
    {
        closeGap();
        deliver(item);
    }

    void deliver(const PaperItem &item)
    {
        if (!stopped && !reading.item(item))
            stopped = true;
    }

    // Warnings come in the job's order: an open gap lies before what is warned of.
    void warn(qint64 offset, const QString &message)
    {
        closeGap();
        if (stopped || !reading.warning)
            return;
        DecodeWarning warning;
        warning.offset = offset;
        warning.message = message;
        reading.warning(warning);
    }

    QIODevice &device;
    const JobReading &reading;
    const QTextCodec *const gbk = gbkCodec();
    QByteArray buffer;
    qint64 bufferStart;
    qint64 at;
    bool exhausted = false;
    bool failed = false;
    bool stopped = false;
    bool toldNoGbk = false;
    qint64 textStart = -1;
    GbkCharacters characters;
    bool gapOpen = false;
    PaperItem gap;
};

} // namespace

bool readJob(QIODevice &device, qint64 start, const JobReading &reading)
{
    return JobReader(device, start, reading).read();
}

DecodedJob decodeJob(const QByteArray &job)
{
    DecodedJob decoded;
    JobReading reading;
    reading.item = [&](const PaperItem &item) {
        decoded.items.append(item);
        return true;
    };
    reading.warning = [&](const DecodeWarning &warning) { decoded.warnings.append(warning); };
    QBuffer buffer;
    buffer.setData(job);
    buffer.open(QIODevice::ReadOnly);
    readJob(buffer, 0, reading);
    return decoded;
}

} // namespace velkora
