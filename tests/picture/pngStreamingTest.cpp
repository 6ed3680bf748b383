// PNG files decoded row by row, held against the toolkit reading the same file
// whole in the same process: the same dots bit for bit where the picture keeps its
// size, and for a scaled one the lightness of a plain model of the filter, where
// the toolkit's own scaling strays from it.

#include "caseName.h"
#include "ditheringModel.h"
#include "pngWriting.h"

#include "dithering.h"
#include "lightness.h"
#include "pictureDots.h"
#include "pictureFile.h"

#include <QtCore/QTemporaryDir>
#include <QtGui/QImageReader>

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

namespace {

using velkora::Dithering;
using velkora::PictureOptions;

// The order matters: DamagedPng picks kinds[9], the plain rgb8, by its position, so new kinds
// belong after it. The two interlaced kinds at the end are expected not to be read row by row.
const PngKind kinds[] = {
    {"grey1", PNG_COLOR_TYPE_GRAY, 1, false},
    {"grey2", PNG_COLOR_TYPE_GRAY, 2, false},
    {"grey4", PNG_COLOR_TYPE_GRAY, 4, false},
    {"grey8", PNG_COLOR_TYPE_GRAY, 8, false},
    {"grey8Clear", PNG_COLOR_TYPE_GRAY, 8, true},
    {"grey16", PNG_COLOR_TYPE_GRAY, 16, false},
    {"grey16Clear", PNG_COLOR_TYPE_GRAY, 16, true},
    {"greyAlpha8", PNG_COLOR_TYPE_GRAY_ALPHA, 8, false},
    {"greyAlpha16", PNG_COLOR_TYPE_GRAY_ALPHA, 16, false},
    {"rgb8", PNG_COLOR_TYPE_RGB, 8, false},
    {"rgb8Clear", PNG_COLOR_TYPE_RGB, 8, true},
    {"rgb16", PNG_COLOR_TYPE_RGB, 16, false},
    {"rgba8", PNG_COLOR_TYPE_RGB_ALPHA, 8, false},
    {"rgba16", PNG_COLOR_TYPE_RGB_ALPHA, 16, false},
    {"palette1", PNG_COLOR_TYPE_PALETTE, 1, false},
    {"palette2", PNG_COLOR_TYPE_PALETTE, 2, true},
    {"palette4", PNG_COLOR_TYPE_PALETTE, 4, false},
    {"palette8", PNG_COLOR_TYPE_PALETTE, 8, false},
    {"palette8Clear", PNG_COLOR_TYPE_PALETTE, 8, true},
    {"rgb8Interlaced", PNG_COLOR_TYPE_RGB, 8, false, true},
    {"paletteInterlaced", PNG_COLOR_TYPE_PALETTE, 4, true, true},
};

struct Shape
{
    const char *name;
    int width;
    int height;
    int printWidth; // --width
    bool fit;
    bool center;
};

// Pictures that print at their own size: one dot, odd sizes, just below and at the
// line, narrower than --width, in the middle of the line.
const Shape unscaled[] = {
    {"dot", 1, 1, 576, false, false},         {"odd", 37, 23, 576, false, false},
    {"belowLine", 575, 9, 576, false, false}, {"atLine", 576, 8, 576, false, false},
    {"atWidth", 300, 5, 300, false, false},   {"centred", 37, 23, 576, false, true},
    {"fitAtLine", 576, 3, 576, true, false},
};

// Pictures that are scaled: just above the line, far wider, up with --fit, down to
// --width, nearly flat, a sliver scaled up many times.
const Shape scaled[] = {
    {"aboveLine", 577, 9, 576, false, false}, {"wide", 1000, 31, 576, false, false},
    {"fitUp", 37, 23, 576, true, false},      {"toWidth", 200, 50, 150, false, true},
    {"flat", 1300, 3, 576, false, false},     {"sliverUp", 3, 40, 64, true, false},
};

// The scaled test takes the first entry when it compares lightness and goes through all three when
// it compares dots.
const Dithering ditherings[] = {
    {Dithering::FloydSteinberg, 128}, {Dithering::Atkinson, 128}, {Dithering::Threshold, 128}};

PictureOptions optionsFor(const QString &file, const Shape &shape, const Dithering &dithering)
{
    PictureOptions options;
    options.file = file;
    options.width = shape.printWidth;
    options.fit = shape.fit;
    options.center = shape.center;
    options.dithering = dithering;
    return options;
}

struct Picture
{
    PngKind kind;
    Shape shape;
};

void PrintTo(const Picture &picture, std::ostream *out)
{
    *out << picture.kind.name << " " << picture.shape.width << " x " << picture.shape.height;
}

std::string nameOf(const testing::TestParamInfo<Picture> &info)
{
    return caseName(std::string(info.param.kind.name) + "_" + info.param.shape.name);
}

// Takes a pointer and a count because the two shape tables differ in length. With 21 kinds, the 7
// unscaled shapes give 147 cases and the 6 scaled ones 126.
std::vector<Picture> table(const Shape *shapes, size_t count)
{
    std::vector<Picture> all;
    for (const PngKind &kind : kinds)
        for (size_t i = 0; i < count; ++i)
            all.push_back({kind, shapes[i]});
    return all;
}

// Writes the picture for each test into a directory of its own, which QTemporaryDir removes when
// the fixture is destroyed. A failed assertion in SetUp keeps the test body from running on a file
// that is not there.
class PngPicture : public testing::TestWithParam<Picture>
{
protected:
    void SetUp() override
    {
        file = dir.filePath(QStringLiteral("picture.png"));
        const Shape &shape = GetParam().shape;
        // The seed depends on the shape alone, for example 37 * 31 + 23 = 1170, so every run
        // decodes the same samples.
        ASSERT_TRUE(writeRandomPng(file, GetParam().kind, shape.width, shape.height,
                                   unsigned(shape.width * 31 + shape.height)));
    }

    QTemporaryDir dir;
    QString file;
};

class UnscaledPng : public PngPicture
{
};

// Both paths get identical options, so any difference in the dots comes from decoding or from the
// steps after it, not from the settings.
TEST_P(UnscaledPng, GivesTheToolkitsDots)
{
    for (const Dithering &dithering : ditherings) {
        const PictureOptions options = optionsFor(file, GetParam().shape, dithering);
        const velkora::Outcome<QImage> streamed = velkora::pictureDots(options);
        const velkora::Outcome<QImage> whole = velkora::toolkitPictureDots(options);
        ASSERT_FALSE(streamed.failed()) << streamed.failure().message().toStdString();
        ASSERT_FALSE(whole.failed()) << whole.failure().message().toStdString();
        // The size is compared on its own first, so that a mismatch shows its numbers. The
        // comparison of the images below says no more than that they differ.
        EXPECT_EQ(streamed.value().size(), whole.value().size());
        EXPECT_TRUE(streamed.value() == whole.value()) << "dithering " << int(dithering.method);
    }
}

INSTANTIATE_TEST_SUITE_P(Pictures, UnscaledPng, testing::ValuesIn(table(unscaled, std::size(unscaled))), nameOf);

// The filter written out in floating point: smaller, the average over the area a
// pixel covers; larger, the straight line between the nearest pixel centres.
std::vector<std::vector<double>> weights(int source, int scaled)
{
    // w[i][j] is the share of source pixel j in scaled pixel i. The shares of each scaled pixel
    // add up to 1, so an even area keeps its lightness.
    std::vector<std::vector<double>> w(size_t(scaled), std::vector<double>(size_t(source), 0.0));
    for (int i = 0; i < scaled; ++i) {
        if (scaled < source) {
            // The stretch of source that pixel i covers. From 3 pixels to 2, pixel 0 covers 0 to
            // 1.5 and gets the weights 1/1.5 = 2/3, 0.5/1.5 = 1/3 and 0; source pixels outside the
            // stretch are held at zero by the max.
            const double from = double(i) * source / scaled;
            const double to = double(i + 1) * source / scaled;
            for (int j = 0; j < source; ++j)
                w[size_t(i)][size_t(j)] = std::max(0.0, std::min(to, j + 1.0) - std::max(from, double(j)))
                                          / (to - from);
        } else {
            // The centre of pixel i in source pixels, held between the first and last centres.
            // From 2 pixels to 4, i = 1 lies at 1.5 * 2 / 4 - 0.5 = 0.25 and takes 0.75 of pixel 0
            // and 0.25 of pixel 1; i = 0 would lie at -0.25 and is moved to 0.
            const double at = std::clamp((i + 0.5) * source / scaled - 0.5, 0.0, source - 1.0);
            const int j = int(at);
            w[size_t(i)][size_t(j)] += 1.0 - (at - j);
            // At the last centre there is no right neighbour. The index then falls on the same
            // pixel with a fraction of 0, and adding rather than assigning keeps the weight of 1
            // set just before.
            w[size_t(i)][size_t(std::min(j + 1, source - 1))] += at - j;
        }
    }
    return w;
}

// Applies the filter across and then down, which works because the weight of a source pixel is the
// product of the two directions. The values between the passes stay in floating point, so no
// rounding enters the model. At least one source row is needed, as the width is read from the
// first.
std::vector<std::vector<double>> modelScaled(const std::vector<std::vector<uchar>> &lightness, int width, int height)
{
    const int sourceHeight = int(lightness.size());
    const int sourceWidth = int(lightness.front().size());
    const auto across = weights(sourceWidth, width);
    const auto down = weights(sourceHeight, height);
    std::vector<std::vector<double>> rows(size_t(sourceHeight), std::vector<double>(size_t(width), 0.0));
    for (int y = 0; y < sourceHeight; ++y)
        for (int x = 0; x < width; ++x)
            for (int j = 0; j < sourceWidth; ++j)
                rows[size_t(y)][size_t(x)] += across[size_t(x)][size_t(j)] * lightness[size_t(y)][size_t(j)];
    std::vector<std::vector<double>> scaledRows(size_t(height), std::vector<double>(size_t(width), 0.0));
    for (int y = 0; y < height; ++y)
        for (int j = 0; j < sourceHeight; ++j)
            for (int x = 0; x < width; ++x)
                scaledRows[size_t(y)][size_t(x)] += down[size_t(y)][size_t(j)] * rows[size_t(j)][size_t(x)];
    return scaledRows;
}

// Reads a source to its end, so a source can be passed here once. A failed row is reported with
// EXPECT, since GoogleTest's ASSERT macros cannot be used in a function that returns a value.
std::vector<std::vector<uchar>> allRows(velkora::LightnessSource &source)
{
    std::vector<std::vector<uchar>> rows(size_t(source.height()), std::vector<uchar>(size_t(source.width())));
    for (std::vector<uchar> &row : rows)
        EXPECT_TRUE(source.readNext(row.data()));
    return rows;
}

// Mean and largest distance from the model, in lightness levels.
std::pair<double, double> distance(const std::vector<std::vector<uchar>> &rows,
                                   const std::vector<std::vector<double>> &model)
{
    // The loops follow the size of the model, so the rows must be at least as large, and the model
    // needs at least one pixel because the mean is divided by the count.
    double sum = 0;
    double largest = 0;
    size_t count = 0;
    for (size_t y = 0; y < model.size(); ++y) {
        for (size_t x = 0; x < model[y].size(); ++x) {
            const double off = std::abs(rows[y][x] - model[y][x]);
            sum += off;
            largest = std::max(largest, off);
            ++count;
        }
    }
    return {sum / double(count), largest};
}

class ScaledPng : public PngPicture
{
};

// The toolkit scales in its own fixed point and rounds down; the rows here are the
// model rounded to the nearest level, and dithered as such.
TEST_P(ScaledPng, HoldsToTheModelCloserThanTheToolkit)
{
    const Shape &shape = GetParam().shape;
    QImage decoded;
    // The model starts from the toolkit's decoding at full size, so an error in the streamed
    // decoding shows up as distance from the model instead of entering both sides.
    ASSERT_TRUE(QImageReader(file).read(&decoded));
    velkora::LightnessReader unscaledLightness(decoded);
    const std::vector<std::vector<uchar>> sourceRows = allRows(unscaledLightness);

    const PictureOptions options = optionsFor(file, shape, ditherings[0]);
    velkora::PictureFile streamedFile(options);
    ASSERT_FALSE(streamedFile.open().failed());
    // An interlaced file spreads the pixels of a row over several passes, so complete rows do not
    // arrive from top to bottom. The test checks that the file is not read by rows and ends there.
    if (GetParam().kind.interlaced) {
        EXPECT_FALSE(streamedFile.readsRows());
        return;
    }
    ASSERT_TRUE(streamedFile.readsRows());
    velkora::Outcome<std::unique_ptr<velkora::LightnessSource>> streamed = streamedFile.lightness();
    ASSERT_FALSE(streamed.failed()) << streamed.failure().message().toStdString();
    const std::vector<std::vector<uchar>> ours = allRows(*streamed.value());
    // The scaled size is taken from the streamed source. The toolkit's size is checked against it
    // further down, because both sets of rows are measured with this one model.
    const auto model = modelScaled(sourceRows, streamed.value()->width(), streamed.value()->height());

    velkora::PictureFile toolkitFile(options, velkora::PictureFile::WholeByTheToolkit);
    ASSERT_FALSE(toolkitFile.open().failed());
    velkora::Outcome<std::unique_ptr<velkora::LightnessSource>> toolkitLightness = toolkitFile.lightness();
    ASSERT_FALSE(toolkitLightness.failed());
    ASSERT_EQ(toolkitLightness.value()->width(), streamed.value()->width());
    ASSERT_EQ(toolkitLightness.value()->height(), streamed.value()->height());
    const std::vector<std::vector<uchar>> theirs = allRows(*toolkitLightness.value());

    const auto [ourMean, ourLargest] = distance(ours, model);
    const auto [theirMean, theirLargest] = distance(theirs, model);
    // Rounding to the nearest level is off by at most half a level. The small addition allows for
    // floating-point error in the model, for instance where an exact value would end in .5.
    EXPECT_LE(ourLargest, 0.5 + 1e-9);
    // The mean alone is held against the toolkit's. The toolkit's own figures are recorded as test
    // properties and are not judged.
    EXPECT_LE(ourMean, theirMean);
    RecordProperty("toolkitMeanOff", std::to_string(theirMean));
    RecordProperty("toolkitLargestOff", std::to_string(theirLargest));

    // Copied line by line because QImage pads each line to a multiple of 4 bytes: a width of 150
    // takes 152.
    QImage grey(int(ours.front().size()), int(ours.size()), QImage::Format_Grayscale8);
    for (int y = 0; y < grey.height(); ++y)
        std::copy(ours[size_t(y)].begin(), ours[size_t(y)].end(), grey.scanLine(y));
    // The lightness has been checked by now, so dithering those same rows gives the expected dots
    // for the complete path from file to dots.
    for (const Dithering &dithering : ditherings) {
        const PictureOptions options = optionsFor(file, shape, dithering);
        const velkora::Outcome<QImage> dots = velkora::pictureDots(options);
        ASSERT_FALSE(dots.failed()) << dots.failure().message().toStdString();
        // A centred picture is laid on the full line of 576 dots, with 150 dots starting at (576 -
        // 150) / 2 = 213. Otherwise the line is the picture's width rounded up to whole bytes: 150
        // would become 157 / 8 * 8 = 152.
        const int lineWidth = shape.center ? 576 : (grey.width() + 7) / 8 * 8;
        const int left = shape.center ? (576 - grey.width()) / 2 : 0;
        EXPECT_TRUE(dots.value() == velkora::dither(grey, dithering, lineWidth, left));
    }
}

INSTANTIATE_TEST_SUITE_P(Pictures, ScaledPng, testing::ValuesIn(table(scaled, std::size(scaled))), nameOf);

// Each kind of damage has to surface as a failure with the input status and a message of a single
// line that names the file, not as a picture with rows missing.
TEST(DamagedPng, IsAnInputFailureInOneLine)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("picture.png"));
    ASSERT_TRUE(writeRandomPng(file, kinds[9], 300, 200, 7));
    QFile png(file);
    ASSERT_TRUE(png.open(QIODevice::ReadWrite));
    const QByteArray whole = png.readAll();
    const int imageData = whole.indexOf("IDAT");
    QByteArray flipped = whole;
    // This lies 96 bytes into the data of the first IDAT chunk, and random samples of this size
    // fill far more than that. The chunk's CRC is left alone and no longer matches.
    flipped[imageData + 100] = char(flipped[imageData + 100] ^ 0x55);

    // The first half of the file, the file without its closing IEND chunk of 12 bytes, and the
    // full length with one byte changed.
    for (const QByteArray &damaged : {whole.left(whole.size() / 2), whole.left(whole.size() - 12), flipped}) {
        // The same open file is used for all three. It is emptied and rewound so that nothing of
        // the previous version remains, and flushed after writing because pictureDots opens the
        // file by its name.
        png.resize(0);
        png.seek(0);
        png.write(damaged);
        png.flush();
        PictureOptions options;
        options.file = file;
        const velkora::Outcome<QImage> dots = velkora::pictureDots(options);
        ASSERT_TRUE(dots.failed());
        EXPECT_EQ(dots.failure().status(), velkora::ExitStatus::Input);
        EXPECT_TRUE(dots.failure().message().startsWith(QStringLiteral("cannot read the picture ") + file
                                                        + QStringLiteral(": damaged or cut short (")))
            << dots.failure().message().toStdString();
        EXPECT_FALSE(dots.failure().message().contains(QLatin1Char('\n')));
    }
}

} // namespace
