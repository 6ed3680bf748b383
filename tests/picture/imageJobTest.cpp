// Pictures printed to a job file through the plug-in: exact bytes for pictures
// whose dots are plain, the share of dark dots for a dithered gradient.

#include "jobReading.h"
#include "rasterCommands.h"
#include "testFiles.h"
#include "velkoraPrintProcess.h"

#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>

namespace {

// Rows drawn as '#' (black) and '.' (white).
QImage drawn(const QStringList &rows)
{
    QImage picture(rows.first().size(), rows.size(), QImage::Format_RGB32);
    for (int y = 0; y < rows.size(); ++y) {
        for (int x = 0; x < rows.at(y).size(); ++x)
            picture.setPixel(x, y, rows.at(y).at(x) == QLatin1Char('#') ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    }
    return picture;
}

QString blank(int dots)
{
    return QString(dots, QLatin1Char('.'));
}

class PictureJob : public testing::Test
{
protected:
    VelkoraPrintRun print(const QImage &picture, const char *format, const QStringList &options)
    {
        const QString file = dir.filePath(QStringLiteral("picture.") + QLatin1String(format));
        EXPECT_TRUE(picture.save(file, format, 100));
        return runVelkoraPrint(QStringList{QStringLiteral("image"), file, QStringLiteral("--to"), job()} + options);
    }
    QString job() const { return dir.filePath(QStringLiteral("job.bin")); }
    QByteArray jobBytes() const { return readFile(job()); }

    QTemporaryDir dir;
};

// Two lines of 16 dots: the left half of the top one dark, the last dot of the
// bottom one dark. The job carries the bottom line first, every line turned end
// to end (its last dot in the data area's last bit first), dark as a set bit,
// the picture's 2 bytes at the end of the 72-byte data area.
TEST_F(PictureJob, SmallPictureGivesTheExpectedBytes)
{
    const QByteArray expected = rasterCommands::ending(QByteArray("\x80\x00", 2))
                                + rasterCommands::ending(QByteArray("\x00\xFF", 2)) + rasterCommands::paperFeed();
    const QImage picture = drawn({QStringLiteral("########........"), QStringLiteral("...............#")});

    for (const char *dithering : {"floyd-steinberg", "atkinson", "threshold"}) {
        const VelkoraPrintRun run = print(picture, "png", {QStringLiteral("--dither"), QLatin1String(dithering)});
        EXPECT_EQ(run.exitCode, 0) << run.standardError.toStdString();
        EXPECT_EQ(jobBytes().toHex(' '), expected.toHex(' ')) << dithering;
    }
}

class PictureFormat : public PictureJob, public testing::WithParamInterface<const char *>
{
};

TEST_P(PictureFormat, PrintsTheSameDots)
{
    const QStringList rows = {QStringLiteral("##..##..##..##..##..##.."), QStringLiteral("........########........"),
                              QStringLiteral("#......................#")};
    const VelkoraPrintRun run = print(drawn(rows), GetParam(),
                                      {QStringLiteral("--dither"), QStringLiteral("threshold")});

    EXPECT_EQ(run.exitCode, 0) << run.standardError.toStdString();
    QStringList expected;
    for (const QString &row : rows)
        expected.append(row + blank(576 - row.size()));
    EXPECT_EQ(printedLines(jobBytes()), expected);
}

INSTANTIATE_TEST_SUITE_P(Formats, PictureFormat, testing::Values("png", "bmp", "jpg"));

struct PlacementCase
{
    const char *name;
    QSize size;
    QStringList options;
    // Where the dark picture lands: its first dot, its width and its height in dots.
    int left;
    int width;
    int height;
};

// Names the case where GoogleTest and CTest list it.
void PrintTo(const PlacementCase &c, std::ostream *out)
{
    *out << c.name;
}

class PicturePlacement : public PictureJob, public testing::WithParamInterface<PlacementCase>
{
};

TEST_P(PicturePlacement, LandsWhereAsked)
{
    const PlacementCase &c = GetParam();
    QImage picture(c.size, QImage::Format_RGB32);
    picture.fill(Qt::black);

    const VelkoraPrintRun run = print(picture, "png", c.options);

    ASSERT_EQ(run.exitCode, 0) << run.standardError.toStdString();
    const QString line = blank(c.left) + QString(c.width, QLatin1Char('#')) + blank(576 - c.left - c.width);
    EXPECT_EQ(printedLines(jobBytes()), QStringList(QVector<QString>(c.height, line).toList()));
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, PicturePlacement,
    testing::Values(
        PlacementCase{"NarrowStaysLeft", {100, 3}, {}, 0, 100, 3},
        PlacementCase{"Centered", {100, 3}, {QStringLiteral("--center")}, 238, 100, 3},
        PlacementCase{"WideScaledDown", {1152, 8}, {}, 0, 576, 4},
        PlacementCase{
            "NarrowerWidthScalesDown", {400, 20}, {QStringLiteral("--width"), QStringLiteral("200")}, 0, 200, 10},
        PlacementCase{"FitScalesUp", {96, 2}, {QStringLiteral("--fit")}, 0, 576, 12},
        PlacementCase{
            "FitCentered",
            {100, 10},
            {QStringLiteral("--fit"), QStringLiteral("--width"), QStringLiteral("300"), QStringLiteral("--center")},
            138,
            300,
            30}),
    [](const testing::TestParamInfo<PlacementCase> &info) { return std::string(info.param.name); });

// The toolkit reads GIF but does not write it: one black pixel, by hand.
TEST_F(PictureJob, ReadsGif)
{
    const QString file = dir.filePath(QStringLiteral("dot.gif"));
    ASSERT_TRUE(writeFile(file, QByteArray("GIF89a\x01\x00\x01\x00\x80\x00\x00\x00\x00\x00\xFF\xFF\xFF"
                                           ",\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00;",
                                           35)));

    const VelkoraPrintRun run = runVelkoraPrint({QStringLiteral("image"), file, QStringLiteral("--to"), job()});

    ASSERT_EQ(run.exitCode, 0) << run.standardError.toStdString();
    EXPECT_EQ(printedLines(jobBytes()), QStringList(QStringLiteral("#") + blank(575)));
}

// The EXIF segment a camera writes after the JPEG's start, holding only the
// orientation tag: 6 is a quarter turn clockwise. (The toolkit's JPEG writer here
// turns the pixels instead of writing the tag.)
QByteArray exifOrientation(char orientation)
{
    const QByteArray tiff = QByteArray("MM\x00\x2A\x00\x00\x00\x08", 8) + QByteArray("\x00\x01", 2)
                            + QByteArray("\x01\x12\x00\x03\x00\x00\x00\x01\x00", 9) + orientation
                            + QByteArray(2 + 4, '\0');
    const QByteArray body = QByteArray("Exif\x00\x00", 6) + tiff;
    const int length = body.size() + 2;
    return QByteArray("\xFF\xE1", 2) + char(length >> 8) + char(length & 0xFF) + body;
}

struct OrientationCase
{
    const char *name;
    QSize stored;
    // 0 for a JPEG without EXIF.
    char orientation;
    // The printed picture's size in dots, and whether its ink lies in its top half
    // (else its left half).
    QSize printed;
    bool inkOnTop;
};

// Names the case where GoogleTest and CTest list it.
void PrintTo(const OrientationCase &c, std::ostream *out)
{
    *out << c.name;
}

class PictureOrientation : public PictureJob, public testing::WithParamInterface<OrientationCase>
{
};

// A JPEG whose left half is black, stored with its EXIF orientation: turned a
// quarter clockwise, the black half comes to the top.
TEST_P(PictureOrientation, PrintsThePictureAsItWasHeld)
{
    const OrientationCase &c = GetParam();
    QImage picture(c.stored, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter(&picture).fillRect(0, 0, c.stored.width() / 2, c.stored.height(), Qt::black);
    const QString file = dir.filePath(QStringLiteral("held.jpg"));
    ASSERT_TRUE(picture.save(file, "jpeg", 100));
    if (c.orientation != 0) {
        const QByteArray jpeg = readFile(file);
        ASSERT_TRUE(jpeg.startsWith("\xFF\xD8"));
        ASSERT_TRUE(writeFile(file, jpeg.left(2) + exifOrientation(c.orientation) + jpeg.mid(2)));
    }

    const VelkoraPrintRun run = runVelkoraPrint({QStringLiteral("image"), file, QStringLiteral("--to"), job(),
                                                 QStringLiteral("--dither"), QStringLiteral("threshold")});

    ASSERT_EQ(run.exitCode, 0) << run.standardError.toStdString();
    const QStringList lines = printedLines(jobBytes());
    ASSERT_EQ(lines.size(), c.printed.height());
    // The compression may blur the edge between the halves by a dot or two.
    const int blur = 3;
    int wrongDots = 0;
    for (int y = 0; y < lines.size(); ++y) {
        for (int x = 0; x < lines.at(y).size(); ++x) {
            const int fromEdge = c.inkOnTop ? y - c.printed.height() / 2 : x - c.printed.width() / 2;
            if (x < c.printed.width() && qAbs(fromEdge) < blur)
                continue;
            const bool ink = x < c.printed.width() && fromEdge < 0;
            wrongDots += (lines.at(y).at(x) == QLatin1Char('#')) != ink;
        }
    }
    EXPECT_EQ(wrongDots, 0);
}

INSTANTIATE_TEST_SUITE_P(Exif, PictureOrientation,
                         testing::Values(OrientationCase{"NoExif", {64, 32}, 0, {64, 32}, false},
                                         OrientationCase{"Upright", {64, 32}, 1, {64, 32}, false},
                                         OrientationCase{"Turned", {64, 32}, 6, {32, 64}, true},
                                         OrientationCase{"TurnedAndScaledDown", {1600, 800}, 6, {576, 1152}, true}),
                         [](const testing::TestParamInfo<OrientationCase> &info) {
                             return std::string(info.param.name);
                         });

// Of a GIF of two frames, a black dot then a white one, the first is printed and the
// command says so; a GIF of one frame says nothing.
TEST_F(PictureJob, PrintsTheFirstFrameAndSaysSo)
{
    const QByteArray screen("GIF89a\x01\x00\x01\x00\x80\x00\x00\x00\x00\x00\xFF\xFF\xFF", 19);
    const QByteArray blackFrame(",\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00", 15);
    const QByteArray whiteFrame(",\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x4C\x01\x00", 15);
    const QString still = dir.filePath(QStringLiteral("still.gif"));
    const QString animated = dir.filePath(QStringLiteral("animated.gif"));
    ASSERT_TRUE(writeFile(still, screen + blackFrame + ';'));
    ASSERT_TRUE(writeFile(animated, screen + blackFrame + whiteFrame + ';'));

    for (const QString &command : {QStringLiteral("image"), QStringLiteral("print")}) {
        const VelkoraPrintRun stillRun = runVelkoraPrint({command, still, QStringLiteral("--to"), job()});
        ASSERT_EQ(stillRun.exitCode, 0) << stillRun.standardError.toStdString();
        EXPECT_FALSE(stillRun.standardError.contains(QStringLiteral("frames"))) << stillRun.standardError.toStdString();

        const VelkoraPrintRun run = runVelkoraPrint({command, animated, QStringLiteral("--to"), job()});
        ASSERT_EQ(run.exitCode, 0) << run.standardError.toStdString();
        EXPECT_EQ(printedLines(jobBytes()), QStringList(QStringLiteral("#") + blank(575))) << command.toStdString();
        EXPECT_TRUE(run.standardError.contains(
            QStringLiteral("velkora-print: %1 has 2 frames; printing the first\n").arg(animated)))
            << command.toStdString() << ": " << run.standardError.toStdString();
    }
}

TEST_F(PictureJob, TransparentPixelsPrintAsPaper)
{
    QImage picture(64, 4, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    QPainter(&picture).fillRect(0, 0, 8, 4, Qt::black);

    const VelkoraPrintRun run = print(picture, "png", {});

    ASSERT_EQ(run.exitCode, 0) << run.standardError.toStdString();
    const QString line = QString(8, QLatin1Char('#')) + blank(568);
    EXPECT_EQ(printedLines(jobBytes()), QStringList({line, line, line, line}));
}

struct GradientCase
{
    const char *dithering;
    double tolerance;
};

// Names the case where GoogleTest and CTest list it.
void PrintTo(const GradientCase &c, std::ostream *out)
{
    *out << c.dithering;
}

class GradientDithering : public PictureJob, public testing::WithParamInterface<GradientCase>
{
};

// Black on the left to white on the right: half the dots dark, nearly all of them
// in the dark end.
TEST_P(GradientDithering, KeepsTheAverageLightness)
{
    QImage picture(576, 96, QImage::Format_Grayscale8);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x)
            picture.scanLine(y)[x] = uchar(x * 255 / 575);
    }

    const VelkoraPrintRun run = print(picture, "png",
                                      {QStringLiteral("--dither"), QLatin1String(GetParam().dithering)});

    ASSERT_EQ(run.exitCode, 0) << run.standardError.toStdString();
    const QStringList lines = printedLines(jobBytes());
    ASSERT_EQ(lines.size(), 96);
    EXPECT_NEAR(darkShare(lines), 0.5, GetParam().tolerance);
    QStringList darkEnd, lightEnd;
    for (const QString &line : lines) {
        darkEnd.append(line.left(72));
        lightEnd.append(line.right(72));
    }
    EXPECT_GT(darkShare(darkEnd), 0.85);
    EXPECT_LT(darkShare(lightEnd), 0.15);
}

INSTANTIATE_TEST_SUITE_P(Methods, GradientDithering,
                         testing::Values(GradientCase{"floyd-steinberg", 0.02}, GradientCase{"atkinson", 0.05},
                                         GradientCase{"threshold", 0.01}),
                         [](const testing::TestParamInfo<GradientCase> &info) {
                             std::string name = info.param.dithering;
                             name.erase(std::remove(name.begin(), name.end(), '-'), name.end());
                             return name;
                         });

TEST_F(PictureJob, ThresholdLevelDecidesWhichGreyIsDark)
{
    QImage picture(16, 1, QImage::Format_Grayscale8);
    picture.fill(100);

    for (const auto &level : {std::make_pair("threshold=100", '.'), std::make_pair("threshold=101", '#')}) {
        const VelkoraPrintRun run = print(picture, "png", {QStringLiteral("--dither"), QLatin1String(level.first)});
        ASSERT_EQ(run.exitCode, 0) << run.standardError.toStdString();
        EXPECT_EQ(printedLines(jobBytes()), QStringList(QString(16, QLatin1Char(level.second)) + blank(560)))
            << level.first;
    }
}

} // namespace
