// The 180-degree turn of a packed bitmap, on the encoder itself, and the raster job held to it.

#include "encoders.h"
#include "qtPrinters.h"
#include "rasterModel.h"

#include <QtGui/QImage>

#include <gtest/gtest.h>

#include <random>

namespace {

// Checks velkora::rotateBitmap180 with small bitmaps worked out in hex, random ones compared with
// the model's turn, the rows of a raster job, and a size too large to hold. Half a turn of a
// packed bitmap reverses the order of its bytes and the bits inside each, which is what the
// expected values show. The random engines start from fixed seeds, so a failing input comes up
// again on the next run.
QByteArray hex(const char *digits)
{
    return QByteArray::fromHex(digits);
}

TEST(RotateBitmap180, Cases)
{
    struct Case
    {
        const char *source;
        int rows;
        int bytesPerRow;
        const char *turned;
    };
    // 01020380 read backwards is 80 03 02 01, and with the bits of each byte reversed 01 C0 40 80.
    // A zero or negative size gives an empty result, even -2 by -1, whose product is a positive 2.
    // In 01FF the byte past the one-byte bitmap is ignored.
    const Case cases[] = {
        {"0102", 0, 2, ""},
        {"0102", 2, 0, ""},
        {"0102", -1, 2, ""},
        {"0102", 2, -1, ""},
        {"0102", -2, -1, ""},
        {"01", 1, 1, "80"},
        {"F0", 1, 1, "0F"},
        {"A5", 1, 1, "A5"},
        {"01020380", 2, 2, "01C04080"},
        {"123456789ABC", 3, 2, "3D591E6A2C48"},
        {"123456789ABC", 2, 3, "3D591E6A2C48"},
        {"01FF", 1, 1, "80"},
        // A source shorter than the bitmap: the missing bytes count as 0x00.
        {"01", 1, 3, "000080"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.source);
        const QByteArray source = hex(c.source);
        const QByteArray before = source;
        const QByteArray turned = velkora::rotateBitmap180(source, c.rows, c.bytesPerRow);
        EXPECT_EQ(turned, hex(c.turned));
        EXPECT_EQ(source, before);
    }
}

TEST(RotateBitmap180, EmptyResultIsTheDefaultByteArray)
{
    // QByteArray compares a null array equal to an empty one, so the table above cannot tell them
    // apart; isNull can.
    EXPECT_TRUE(velkora::rotateBitmap180(hex("01"), 0, 1).isNull());
}

TEST(RotateBitmap180, MatchesTheModelAndTurnsBack)
{
    std::mt19937 random(180);
    for (int trial = 0; trial < 300; ++trial) {
        const int rows = std::uniform_int_distribution<int>(1, 40)(random);
        const int bytesPerRow = std::uniform_int_distribution<int>(1, 90)(random);
        QByteArray source(rows * bytesPerRow, Qt::Uninitialized);
        for (char &byte : source)
            byte = char(random());
        const QByteArray turned = velkora::rotateBitmap180(source, rows, bytesPerRow);
        ASSERT_EQ(turned, model::turn180(source, rows, bytesPerRow)) << rows << " x " << bytesPerRow;
        ASSERT_EQ(velkora::rotateBitmap180(turned, rows, bytesPerRow), source);
    }
}

// The raster job turns each row straight into its command; its data areas, one after
// another, are the inverted picture turned whole.
TEST(RotateBitmap180, IsTheTurnTheRasterJobSends)
{
    std::mt19937 random(576);
    for (int rows : {1, 2, 7, 40}) {
        // 576 dots are 72 bytes, a multiple of the four QImage aligns its rows to, so a row has no
        // padding.
        QImage image(576, rows, QImage::Format_Mono);
        QByteArray packed;
        for (int y = 0; y < rows; ++y) {
            uchar *line = image.scanLine(y);
            for (int x = 0; x < 72; ++x)
                line[x] = uchar(random());
            packed.append(reinterpret_cast<const char *>(line), 72);
        }
        QByteArray inverted = packed;
        for (char &byte : inverted)
            byte = char(~byte);
        QVector<QByteArray> sendList;
        velkora::replaceWithRasterJob(image, sendList, rows, 576);
        ASSERT_EQ(sendList.size(), rows + 8);
        QByteArray sent;
        // The row commands come first in the list, each with four bytes ahead of its data; the
        // other eight entries are left out.
        for (int r = 0; r < rows; ++r)
            sent += sendList.at(r).mid(4);
        EXPECT_EQ(sent, velkora::rotateBitmap180(inverted, rows, 72)) << rows << " rows";
    }
}

TEST(RotateBitmap180, TooLargeRaisesTheToolkitsException)
{
    // 65536 * 65536 is 2^32, which would wrap to 0 in 32 bits and pass for an empty bitmap.
    EXPECT_THROW(velkora::rotateBitmap180(QByteArray(), 65536, 65536), std::bad_alloc);
}

} // namespace
