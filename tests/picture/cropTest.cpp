// The picture path's crop mode, as the printer application prints a picture it is asked
// not to scale: at its own size, a wider picture cut to the middle of the line, a
// narrower one in the middle of it. Both ways a picture is read, row by row (PNG) and
// whole by the toolkit (BMP). In the process, on real files.

#include "pictureDots.h"

#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>

#include <gtest/gtest.h>

#include <ostream>

using namespace velkora;

namespace {

struct CropCase
{
    const char *name;
    const char *format;
    int width;
    // The printed columns of the picture: [printedFrom, printedTo) of its own.
    int printedFrom;
    int printedTo;
    // Where the printed columns stand on the line of 576 dots.
    int lineFrom;
};

std::ostream &operator<<(std::ostream &out, const CropCase &cropCase)
{
    return out << cropCase.name;
}

const CropCase cropCases[] = {
    // The middle 576 of 1000 columns are 212 to 787: those are black, the rest white.
    {"WidePng", "PNG", 1000, 212, 788, 0},
    {"WideBmp", "BMP", 1000, 212, 788, 0},
    // One column past the line: the middle keeps the first 576 and drops the last.
    {"OneDotWiderPng", "PNG", 577, 0, 577, 0},
    {"NarrowPng", "PNG", 100, 0, 100, 238},
    {"NarrowBmp", "BMP", 100, 0, 100, 238},
};

class CropMode : public testing::TestWithParam<CropCase>
{
};

TEST_P(CropMode, PrintsTheMiddleAtItsOwnSize)
{
    const CropCase &cropCase = GetParam();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const int rows = 3;
    QImage picture(cropCase.width, rows, QImage::Format_Grayscale8);
    picture.fill(255);
    for (int y = 0; y < rows; ++y)
        for (int x = cropCase.printedFrom; x < cropCase.printedTo; ++x)
            picture.setPixel(x, y, qRgb(0, 0, 0));
    const QString file = folder.filePath(QStringLiteral("picture"));
    ASSERT_TRUE(picture.save(file, cropCase.format));

    PictureOptions options;
    options.file = file;
    options.crop = true;
    options.center = true;
    options.dithering.method = Dithering::Threshold;
    const Outcome<QImage> dots = pictureDots(options);
    ASSERT_FALSE(dots.failed()) << dots.failure().message().toStdString();
    ASSERT_EQ(dots.value().width(), 576);
    ASSERT_EQ(dots.value().height(), rows);
    const int skipped = qMax(0, (cropCase.width - 576) / 2);
    const int printedWidth = qMin(cropCase.printedTo, skipped + 576) - qMax(cropCase.printedFrom, skipped);
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < 576; ++x) {
            const bool printed = x >= cropCase.lineFrom && x < cropCase.lineFrom + printedWidth;
            // A set bit is blank paper.
            ASSERT_EQ(dots.value().pixelIndex(x, y), printed ? 0 : 1) << "dot " << x << ", row " << y;
        }
}

INSTANTIATE_TEST_SUITE_P(Pictures, CropMode, testing::ValuesIn(cropCases),
                         [](const testing::TestParamInfo<CropCase> &info) { return std::string(info.param.name); });

} // namespace
