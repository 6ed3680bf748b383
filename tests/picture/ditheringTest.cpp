// The dithering in the process: dot for dot against the plain model, over small
// random grey pictures placed anywhere on the line; and the names of the methods.

#include "caseName.h"
#include "ditheringModel.h"

#include "dithering.h"

#include <QtCore/QString>

#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <string>

namespace {

using velkora::Dithering;

QImage randomGrey(int width, int height, std::mt19937 &random)
{
    QImage grey(width, height, QImage::Format_Grayscale8);
    // Half the pictures keep near the middle, where a wrong weight tips a dot soonest.
    const bool nearMiddle = random() % 2 == 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            grey.scanLine(y)[x] = uchar(nearMiddle ? 96 + random() % 64 : random() % 256);
    return grey;
}

struct Placement
{
    int width;
    int height;
    int left;
    int lineWidth;
};

std::string describe(const Placement &p, int seed)
{
    return "width " + std::to_string(p.width) + ", height " + std::to_string(p.height) + ", left "
           + std::to_string(p.left) + ", line " + std::to_string(p.lineWidth) + ", seed " + std::to_string(seed);
}

// Widths 1 to 3 and a few wider ones; heights odd and even; the picture at the line's
// start, inside a byte, on a byte's edge and at the line's end.
std::vector<Placement> placements()
{
    std::vector<Placement> all;
    for (int width : {1, 2, 3, 4, 5, 9, 17, 30}) {
        for (int height : {1, 2, 3, 4, 5, 7, 10}) {
            for (int left : {0, 1, 7, 8, 13}) {
                const int lineWidth = (left + width + 7) / 8 * 8 + 8;
                all.push_back({width, height, left, lineWidth});
                all.push_back({width, height, lineWidth - width, lineWidth});
            }
        }
    }
    return all;
}

class DitheringMethod : public testing::TestWithParam<Dithering::Method>
{
};

// Names the case where GoogleTest and CTest list it.
std::string methodName(const testing::TestParamInfo<Dithering::Method> &info)
{
    return info.param == Dithering::FloydSteinberg ? "FloydSteinberg" : "Atkinson";
}

TEST_P(DitheringMethod, AgreesWithThePlainModelDotForDot)
{
    Dithering dithering;
    dithering.method = GetParam();
    int seed = 0;
    for (const Placement &p : placements()) {
        std::mt19937 random(unsigned(++seed));
        const QImage grey = randomGrey(p.width, p.height, random);
        const model::Blanks expected = dithering.method == Dithering::FloydSteinberg ? model::floydSteinberg(grey)
                                                                                     : model::atkinson(grey);

        const QImage dots = velkora::dither(grey, dithering, p.lineWidth, p.left);

        ASSERT_EQ(dots.format(), QImage::Format_Mono) << describe(p, seed);
        ASSERT_EQ(dots.size(), QSize(p.lineWidth, p.height)) << describe(p, seed);
        ASSERT_EQ(dots.color(1), qRgb(255, 255, 255)) << describe(p, seed);
        for (int y = 0; y < p.height; ++y) {
            for (int x = 0; x < p.lineWidth; ++x) {
                const int inPicture = x - p.left;
                const bool blank = inPicture < 0 || inPicture >= p.width || expected[size_t(y)][size_t(inPicture)];
                ASSERT_EQ(dots.pixelIndex(x, y) == 1, blank)
                    << "dot " << x << ", row " << y << "; " << describe(p, seed);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Methods, DitheringMethod, testing::Values(Dithering::FloydSteinberg, Dithering::Atkinson),
                         methodName);

// Threshold: a pixel at least as light as the level stays blank.
TEST(ThresholdDithering, KeepsPixelsFromTheLevelUpBlank)
{
    QImage grey(4, 1, QImage::Format_Grayscale8);
    const uchar values[] = {0, 99, 100, 255};
    for (int x = 0; x < 4; ++x)
        grey.scanLine(0)[x] = values[x];
    Dithering dithering;
    dithering.method = Dithering::Threshold;
    dithering.level = 100;
    const QImage dots = velkora::dither(grey, dithering, 8, 2);
    const bool blank[] = {true, true, false, false, true, true, true, true};
    for (int x = 0; x < 8; ++x)
        EXPECT_EQ(dots.pixelIndex(x, 0) == 1, blank[x]) << x;
}

struct NameCase
{
    const char *name;
    bool valid;
    Dithering::Method method;
    int level;
    // The refusal of a threshold out of range; else a name that is none.
    const char *refusal = nullptr;
};

void PrintTo(const NameCase &c, std::ostream *out)
{
    *out << '"' << c.name << '"';
}

class DitheringName : public testing::TestWithParam<NameCase>
{
};

TEST_P(DitheringName, IsReadOrRefused)
{
    const NameCase &c = GetParam();
    const velkora::Outcome<Dithering> read = velkora::ditheringFromName(QString::fromUtf8(c.name));
    ASSERT_EQ(!read.failed(), c.valid);
    if (!c.valid) {
        EXPECT_EQ(read.failure().status(), velkora::ExitStatus::Usage);
        EXPECT_EQ(read.failure().message().toStdString(),
                  c.refusal ? std::string(c.refusal)
                            : "unknown dithering " + std::string(c.name)
                                  + ": use floyd-steinberg, atkinson, threshold or threshold=N with N from 0 to 255");
        return;
    }
    EXPECT_EQ(read.value().method, c.method);
    EXPECT_EQ(read.value().level, c.level);
}

INSTANTIATE_TEST_SUITE_P(Names, DitheringName,
                         testing::Values(NameCase{"floyd-steinberg", true, Dithering::FloydSteinberg, 128},
                                         NameCase{"atkinson", true, Dithering::Atkinson, 128},
                                         NameCase{"threshold", true, Dithering::Threshold, 128},
                                         NameCase{"threshold=0", true, Dithering::Threshold, 0},
                                         NameCase{"threshold=255", true, Dithering::Threshold, 255},
                                         NameCase{"threshold=077", true, Dithering::Threshold, 77},
                                         NameCase{"threshold=256",
                                                  false,
                                                  {},
                                                  0,
                                                  "--dither threshold=256: 256 is above 255; give threshold=N with N "
                                                  "from 0 to 255"},
                                         NameCase{"threshold=-1",
                                                  false,
                                                  {},
                                                  0,
                                                  "--dither threshold=-1: -1 is below 0; give threshold=N with N from "
                                                  "0 to 255"},
                                         NameCase{"threshold=", false, {}, 0}, NameCase{"threshold=half", false, {}, 0},
                                         NameCase{"threshold 128", false, {}, 0}, NameCase{"Atkinson", false, {}, 0},
                                         NameCase{"floyd", false, {}, 0}, NameCase{"ordered", false, {}, 0},
                                         NameCase{"", false, {}, 0}),
                         [](const testing::TestParamInfo<NameCase> &info) { return caseName(info.param.name); });

} // namespace
