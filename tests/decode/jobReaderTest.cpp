#include "jobReader.h"
#include "rasterCommands.h"

#include <QtCore/QStringList>

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

using velkora::DecodedJob;
using velkora::PaperItem;
using velkora::decodeJob;

namespace {

// The items in short: dots, feed, text:..., gap:SIZE.
std::string itemsOf(const DecodedJob &job)
{
    QStringList words;
    for (const PaperItem &item : job.items) {
        switch (item.kind) {
        case PaperItem::DotLine: words << QStringLiteral("dots"); break;
        case PaperItem::Feed: words << QStringLiteral("feed"); break;
        case PaperItem::TextLine: words << QStringLiteral("text:") + item.text; break;
        case PaperItem::Gap: words << QStringLiteral("gap:%1").arg(item.size); break;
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

class JobReading : public testing::TestWithParam<ReadingCase> {};

} // namespace

TEST_P(JobReading, GivesItemsAndWarnings)
{
    const ReadingCase &c = GetParam();
    const DecodedJob job = decodeJob(c.bytes);
    EXPECT_EQ(itemsOf(job), c.items);
    EXPECT_EQ(warningOffsets(job), c.warnings);
    expectItemsCoverTheJob(c.bytes, job);
}

INSTANTIATE_TEST_SUITE_P(Cases, JobReading, testing::Values(
    ReadingCase{"Empty", QByteArray(), "", {}},
    ReadingCase{"AsciiLine", "OK\r\n", "text:OK", {}},
    ReadingCase{"GbkLine", "\xD6\xD0 A\r\n", "text:\xE4\xB8\xAD A", {}},
    ReadingCase{"Feeds", "\r\n\r\n", "feed feed", {}},
    ReadingCase{"RasterRow", rasterCommands::filled('\x55'), "dots", {}},
    ReadingCase{"LineBreaksInsideRasterDataAreDots", rasterCommands::filled('\r') + rasterCommands::filled('\x1B') + "\r\n", "dots dots feed", {}},
    ReadingCase{"RasterCutInItsData", rasterCommands::filled('\x01').left(34), "gap:34", {0}},
    ReadingCase{"RasterCutInItsHead", QByteArray("A\r\n\x1B\x56\x00", 6), "text:A gap:3", {3}},
    ReadingCase{"UnknownEscapeInText", "A\x1B@B\r\n", "text:A gap:2 text:B", {1}},
    ReadingCase{"EscapeWithoutCommandJoinsTheNextGap", QByteArray("\x1B\x01\x02", 3), "gap:3", {0}},
    ReadingCase{"LoneLineFeed", "A\nB\r\n", "text:A gap:1 text:B", {1}},
    ReadingCase{"LoneCarriageReturnAtTheEnd", "A\r", "text:A gap:1", {1}},
    ReadingCase{"TextWithoutLineBreakAtTheEnd", "\r\nAB", "feed text:AB", {2}},
    ReadingCase{"NotGbk", "\xD6 A\r\n", "text:\xEF\xBF\xBD A", {0}},
    ReadingCase{"GbkCutShortByTheLineBreak", "A\xD6\r\n", "text:A\xEF\xBF\xBD", {0}},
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
    EXPECT_EQ(job.warnings.at(1).message.toStdString(),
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
    const QByteArray mixed = "AB\xD6\xD0\r\n" + rasterCommands::filled('\x0F') + "\x1B@\r\n" + rasterCommands::filled('\xF0');
    for (int cut = 0; cut <= mixed.size(); ++cut)
        expectItemsCoverTheJob(mixed.left(cut), decodeJob(mixed.left(cut)));
}
