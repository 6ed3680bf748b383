// The decoder states its own reading of the printer's bytes; it must agree with the
// encoders' writing of them.

#include "printerBytes.h"
#include "printerReading.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(ByteReading, RasterRowHeadAgreesWithTheEncoder)
{
    ASSERT_EQ(velkora::printer::rasterRowHeadSize, velkora::rasterRowHeadSize);
    EXPECT_EQ(std::memcmp(velkora::printer::rasterRowHead, velkora::rasterRowHead,
                          size_t(velkora::rasterRowHeadSize)), 0);
    EXPECT_EQ(velkora::printer::dotLineBytes, velkora::dataAreaSize);
    EXPECT_EQ(velkora::printer::rasterRowHead[3], velkora::printer::dotLineBytes);
}

TEST(ByteReading, LineBreakAgreesWithTheEncoder)
{
    const char lineBreak[] = {char(velkora::printer::carriageReturn), char(velkora::printer::lineFeed)};
    EXPECT_EQ(QByteArray(lineBreak, 2), velkora::lineBreakChunk());
}
