// The paper a send list takes, counted from its bytes as the printer sets them: the
// cases the plug-in's own jobs do not show (a character of four bytes, one split over
// two chunks, text without its line break).

#include "paperRows.h"
#include "printerBytes.h"
#include "lineLayout.h"

#include <gtest/gtest.h>

namespace {

using namespace velkora;

QByteArray rasterRow()
{
    return QByteArray(rasterRowHead, rasterRowHeadSize) + QByteArray(dataAreaSize, '\x55');
}

struct PaperCase
{
    const char *name;
    QVector<QByteArray> sendList;
    qint64 dots;
};

class PaperRowsOfBytes : public testing::TestWithParam<PaperCase>
{
};

TEST_P(PaperRowsOfBytes, CountsEachCharacterByItsBytes)
{
    EXPECT_EQ(paperDots(GetParam().sendList), GetParam().dots);
}

const int row = cellHeight;

INSTANTIATE_TEST_SUITE_P(
    SendLists, PaperRowsOfBytes,
    testing::Values(
        PaperCase{"Nothing", {}, 0}, PaperCase{"EmptyLinesAreARowEach", {lineBreakChunk(), lineBreakChunk()}, 2 * row},
        PaperCase{"RasterRowsAreADotEach", {rasterRow(), rasterRow(), QByteArray("ab"), lineBreakChunk()}, 2 + row},
        // Twenty-four characters of four bytes fill one row of two-cell characters.
        PaperCase{
            "FourByteCharactersTakeTwoCells", {QByteArray::fromHex("81308130").repeated(24), lineBreakChunk()}, row},
        PaperCase{"EuroOfOneByteIsOneCell", {QByteArray::fromHex("80").repeated(48), lineBreakChunk()}, row},
        PaperCase{"EuroOfTwoBytesIsTwoCells", {QByteArray::fromHex("A2E3").repeated(48), lineBreakChunk()}, 2 * row},
        // The lead byte ends the first chunk: the character does not fit the row's last cell.
        PaperCase{"CharacterSplitOverChunks",
                  {QByteArray(47, 'a') + QByteArray::fromHex("D6"), QByteArray::fromHex("D0") + QByteArray("\r\n")},
                  2 * row},
        PaperCase{"TextWithoutLineBreakStillTakesItsRows", {QByteArray(49, 'a')}, 2 * row},
        PaperCase{"CarriageReturnAloneTakesNone", {QByteArray("\r")}, 0}),
    [](const testing::TestParamInfo<PaperCase> &info) { return std::string(info.param.name); });

} // namespace
