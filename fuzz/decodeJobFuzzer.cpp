// The preview's job reader on any bytes: it must account for every byte of the job
// once, in order, and give each item the bytes its kind stands for. The input is the
// job itself.

#include "fuzzCheck.h"

#include "jobReader.h"
#include "paperRenderer.h"
#include "printerBytes.h"

#include <QtCore/QByteArray>

#include <cstdint>

namespace {

using velkora::PaperItem;

bool isTextByte(char byte)
{
    const uchar value = uchar(byte);
    return value >= 0x20 && value != 0x7F;
}

void checkItem(const QByteArray &job, const PaperItem &item)
{
    const QByteArray bytes = job.mid(item.offset, item.size);
    switch (item.kind) {
    case PaperItem::DotLine:
        FUZZ_CHECK(item.size == velkora::rasterRowCommandSize);
        FUZZ_CHECK(bytes.startsWith(QByteArray(velkora::rasterRowHead, velkora::rasterRowHeadSize)));
        FUZZ_CHECK(item.dots == bytes.mid(velkora::rasterRowHeadSize));
        break;
    case PaperItem::Feed:
        FUZZ_CHECK(bytes == velkora::lineBreakChunk());
        break;
    case PaperItem::TextLine: {
        const qint64 text = bytes.endsWith("\r\n") ? item.size - 2 : item.size;
        FUZZ_CHECK(text > 0);
        for (qint64 i = 0; i < text; ++i)
            FUZZ_CHECK(isTextByte(bytes.at(i)));
        break;
    }
    case PaperItem::Gap:
        FUZZ_CHECK(!item.text.isEmpty());
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray job(reinterpret_cast<const char *>(data), int(size));
    const velkora::DecodedJob decoded = velkora::decodeJob(job);

    qint64 next = 0;
    for (const PaperItem &item : decoded.items) {
        FUZZ_CHECK(item.offset == next);
        FUZZ_CHECK(item.size > 0);
        checkItem(job, item);
        next += item.size;
        if (item.kind == PaperItem::Gap) {
            bool warned = false;
            for (const velkora::DecodeWarning &warning : decoded.warnings)
                warned = warned || warning.offset == item.offset;
            FUZZ_CHECK(warned);
        }
    }
    FUZZ_CHECK(next == job.size());

    qint64 lastOffset = 0;
    for (const velkora::DecodeWarning &warning : decoded.warnings) {
        FUZZ_CHECK(warning.offset >= lastOffset && warning.offset <= job.size());
        FUZZ_CHECK(!warning.message.isEmpty());
        lastOffset = warning.offset;
    }

    int lines = 0;
    for (const PaperItem &item : decoded.items)
        lines += item.kind == PaperItem::TextLine || item.kind == PaperItem::Feed;
    FUZZ_CHECK(velkora::paperText(decoded.items).count(QLatin1Char('\n')) == lines);
    return 0;
}
