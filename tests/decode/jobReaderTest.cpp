#include "jobReader.h"
#include "rasterCommands.h"

#include <QtCore/QBuffer>
#include <QtCore/QStringList>

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

using velkora::DecodedJob;
using velkora::decodeJob;
using velkora::PaperItem;

namespace {

// The items in short: dots, feed, text:..., gap:SIZE.
std::string itemsOf(const DecodedJob &job)
{
    QStringList words;
    for (const PaperItem &item : job.items) {
        switch (item.kind) {
        case PaperItem::DotLine:
            words << QStringLiteral("dots");
            break;
        case PaperItem::Feed:
            words << QStringLiteral("feed");
            break;
        case PaperItem::TextLine:
            words << QStringLiteral("text:") + item.text;
            break;
        case PaperItem::Gap:
            words << QStringLiteral("gap:%1").arg(item.size);
            break;
        }
    }
    return words.join(QLatin1Char(' ')).toStdString();
}

std::vector<int> warningOffsets(const DecodedJob &job)
{
    std::vector<int> offsets;
    for (const velkora::DecodeWarning &warning : job.warnings)
        offsets.push_back(warning.offset);
    return offsets;
}

// Every byte of the job belongs to exactly one item, in order.
void expectItemsCoverTheJob(const QByteArray &bytes, const DecodedJob &job)
{
    int next = 0;
    for (const PaperItem &item : job.items) {
        ASSERT_EQ(item.offset, next);
        ASSERT_GT(item.size, 0);
        next += item.size;
    }
    EXPECT_EQ(next, bytes.size());
}

struct ReadingCase
{
    const char *name;
    QByteArray bytes;
    std::string items;
    std::vector<int> warnings;
};

class JobReading : public testing::TestWithParam<ReadingCase>
{
};

} // namespace

TEST_P(JobReading, GivesItemsAndWarnings)
{
    const ReadingCase &c = GetParam();
    const DecodedJob job = decodeJob(c.bytes);
    EXPECT_EQ(itemsOf(job), c.items);
    EXPECT_EQ(warningOffsets(job), c.warnings);
    expectItemsCoverTheJob(c.bytes, job);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, JobReading,
    testing::Values(ReadingCase{"Empty", QByteArray(), "", {}}, ReadingCase{"AsciiLine", "OK\r\n", "text:OK", {}},
                    ReadingCase{"GbkLine", "\xD6\xD0 A\r\n", "text:\xE4\xB8\xAD A", {}},
                    ReadingCase{"Feeds", "\r\n\r\n", "feed feed", {}},
                    ReadingCase{"RasterRow", rasterCommands::filled('\x55'), "dots", {}},
                    ReadingCase{"LineBreaksInsideRasterDataAreDots",
                                rasterCommands::filled('\r') + rasterCommands::filled('\x1B') + "\r\n",
                                "dots dots feed",
                                {}},
                    ReadingCase{"RasterCutInItsData", rasterCommands::filled('\x01').left(34), "gap:34", {0}},
                    ReadingCase{"RasterCutInItsHead", QByteArray("A\r\n\x1B\x56\x00", 6), "text:A gap:3", {3}},
                    ReadingCase{"UnknownEscapeInText", "A\x1B@B\r\n", "text:A gap:2 text:B", {1}},
                    ReadingCase{"EscapeWithoutCommandJoinsTheNextGap", QByteArray("\x1B\x01\x02", 3), "gap:3", {0}},
                    ReadingCase{"LoneLineFeed", "A\nB\r\n", "text:A gap:1 text:B", {1}},
                    ReadingCase{"LoneCarriageReturnAtTheEnd", "A\r", "text:A gap:1", {1}},
                    ReadingCase{"TextWithoutLineBreakAtTheEnd", "\r\nAB", "feed text:AB", {2}},
                    ReadingCase{"NotGbk", "\xD6 A\r\n", "text:\xEF\xBF\xBD A", {0}},
                    ReadingCase{"GbkCutShortByTheLineBreak", "A\xD6\r\n", "text:A\xEF\xBF\xBD", {1}},
                    ReadingCase{"TextRightBeforeARasterRow", "A" + rasterCommands::filled('\0'), "text:A dots", {0}},
                    ReadingCase{"TwoGapsApart", "\x1B@\r\n\x1B@", "gap:2 feed gap:2", {0, 4}}),
    [](const testing::TestParamInfo<ReadingCase> &info) { return std::string(info.param.name); });

TEST(JobReader, DotLineCarriesTheDataArea)
{
    QByteArray row = rasterCommands::filled('\0');
    row[4] = '\x80';
    row[75] = '\x01';
    const DecodedJob job = decodeJob(row);
    ASSERT_EQ(job.items.size(), 1);
    EXPECT_EQ(job.items.at(0).dots, row.mid(4));
}

TEST(JobReader, WarningsNameWhatWasNotUnderstood)
{
    const DecodedJob job = decodeJob("\x1B@" + rasterCommands::filled('\0').left(10));
    ASSERT_EQ(job.warnings.size(), 2);
    EXPECT_EQ(job.warnings.at(0).message.toStdString(), "unknown escape ESC @ (0x40); 2 bytes shown as a gap");
    EXPECT_EQ(job.warnings.at(1).offset, 2);
    EXPECT_EQ(
        job.warnings.at(1).message.toStdString(),
        "raster row command cut short by the end of the job after 6 of its 72 data bytes; 10 bytes shown as a gap");
}

// Random bytes, rich in the bytes that mean something to the printer, and every cut of a
// mixed job: the reader accounts for each byte and never fails.
TEST(JobReader, AnyBytesAreAccountedFor)
{
    std::mt19937 random(9);
    const char meaningful[] = {'\x1B', '\x56', '\x00', '\x48', '\r', '\n', '\xD6', '\xD0', 'A', '\xFF'};
    for (int round = 0; round < 2000; ++round) {
        QByteArray bytes;
        const int length = int(random() % 300);
        for (int i = 0; i < length; ++i)
            bytes.append(random() % 2 ? meaningful[random() % sizeof meaningful] : char(random()));
        const DecodedJob job = decodeJob(bytes);
        expectItemsCoverTheJob(bytes, job);
        if (testing::Test::HasFailure())
            FAIL() << "bytes: " << bytes.toHex().constData();
    }
    const QByteArray mixed = "AB\xD6\xD0\r\n" + rasterCommands::filled('\x0F') + "\x1B@\r\n"
                             + rasterCommands::filled('\xF0');
    for (int cut = 0; cut <= mixed.size(); ++cut)
        expectItemsCoverTheJob(mixed.left(cut), decodeJob(mixed.left(cut)));
}

namespace {

// Feeds, GBK text, raster rows and gaps, over several of the reader's pieces.
QByteArray longMixedJob()
{
    QByteArray job;
    for (int i = 0; job.size() < 300 * 1024; ++i)
        job += QByteArray("\xD6\xD0 line ") + QByteArray::number(i) + "\r\n\r\n" + rasterCommands::filled(char(i))
               + "\x1B@";
    return job;
}

} // namespace

// Read in pieces, from the start or from any item on: the same items as one reading.
TEST(JobReader, ReadingFromAnItemOnGivesTheRestOfTheItems)
{
    const QByteArray bytes = longMixedJob();
    const DecodedJob whole = decodeJob(bytes);
    expectItemsCoverTheJob(bytes, whole);
    ASSERT_GT(whole.items.size(), 10000);
    for (int index : {1, 777, 5001, whole.items.size() - 1}) {
        const PaperItem &from = whole.items.at(index);
        QBuffer device;
        device.setData(bytes);
        device.open(QIODevice::ReadOnly);
        device.seek(from.offset);
        int next = index;
        int wrong = 0;
        velkora::JobReading reading;
        reading.item = [&](const PaperItem &item) {
            const PaperItem &expected = whole.items.at(next++);
            wrong += item.offset != expected.offset || item.size != expected.size || item.kind != expected.kind
                     || item.text != expected.text || item.dots != expected.dots;
            return true;
        };
        EXPECT_TRUE(velkora::readJob(device, from.offset, reading));
        EXPECT_EQ(next, whole.items.size()) << index;
        EXPECT_EQ(wrong, 0) << index;
    }
}

TEST(JobReader, StopsWhenTold)
{
    const QByteArray bytes = longMixedJob();
    QBuffer device;
    device.setData(bytes);
    device.open(QIODevice::ReadOnly);
    int items = 0;
    velkora::JobReading reading;
    reading.item = [&](const PaperItem &) { return ++items < 3; };
    EXPECT_TRUE(velkora::readJob(device, 0, reading));
    EXPECT_EQ(items, 3);
}

// A character of four bytes is one character: the cut falls before it or after it, never
// between its halves.
TEST(JobReader, EndlessTextIsNotCutInsideAFourByteCharacter)
{
    const int longest = velkora::longestTextLineBytes;
    const QByteArray bytes = "AB" + QByteArray("\x81\x30\x81\x30").repeated(longest / 4 + 1) + "\r\n";
    const DecodedJob job = decodeJob(bytes);
    expectItemsCoverTheJob(bytes, job);
    std::vector<int> sizes;
    for (const PaperItem &item : job.items)
        sizes.push_back(int(item.size));
    EXPECT_EQ(sizes, (std::vector<int>{longest + 2, 6}));
}

// A text line without end is shown in lines of a bounded length, cut between characters.
TEST(JobReader, EndlessTextComesInBoundedLines)
{
    const int longest = velkora::longestTextLineBytes;
    const struct
    {
        const char *name;
        QByteArray bytes;
        std::vector<int> sizes;
    } cases[] = {
        {"AtTheLimit", QByteArray(longest, 'A') + "\r\n", {longest + 2}},
        {"OnePast", QByteArray(longest + 1, 'A') + "\r\n", {longest, 3}},
        {"Gbk", QByteArray("\xD6\xD0").repeated(longest) + "\r\n", {longest, longest + 2}},
        {"GbkOneByteOff", "A" + QByteArray("\xD6\xD0").repeated(longest / 2 + 1), {longest + 1, 2}},
    };
    for (const auto &c : cases) {
        const DecodedJob job = decodeJob(c.bytes);
        expectItemsCoverTheJob(c.bytes, job);
        std::vector<int> sizes;
        for (const PaperItem &item : job.items)
            sizes.push_back(int(item.size));
        EXPECT_EQ(sizes, c.sizes) << c.name;
        for (const PaperItem &item : job.items)
            EXPECT_EQ(item.text.indexOf(QChar(QChar::ReplacementCharacter)), -1) << c.name;
        EXPECT_FALSE(job.warnings.isEmpty() && sizes.size() > 1) << c.name;
    }
}
