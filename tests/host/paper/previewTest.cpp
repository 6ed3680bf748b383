// velkora-print preview, on jobs that velkora-print itself printed through the plug-in.

#include "cornerPicture.h"
#include "exitStatuses.h"
#include "rasterCommands.h"
#include "testFiles.h"
#include "withoutDisplay.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>

#include <gtest/gtest.h>

#include <random>

namespace {

// Feeding out the paper after a picture: eight line breaks of 24 dots.
const int feedTailDots = 8 * 24;

bool isDark(const QImage &image, int x, int y)
{
    return qGray(image.pixel(x, y)) < 128;
}

// Black and white only, so thresholding keeps every pixel as it is.
QImage blackAndWhitePicture(int width, int height, unsigned seed)
{
    std::mt19937 random(seed);
    QImage picture(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y, (x == y || x == 0 || random() % 3 == 0) ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    return picture;
}

class Preview : public testing::Test
{
protected:
    QString path(const QString &name) const { return folder.filePath(name); }

    QTemporaryDir folder;
};

} // namespace

class PictureRoundTrip : public Preview, public testing::WithParamInterface<QSize>
{
};

// Printed and read back: the picture stands upright at the start of its lines, dot for
// dot, with blank fill after it and the paper feed below.
TEST_P(PictureRoundTrip, GivesTheOneBitPictureBack)
{
    const QSize size = GetParam();
    const QImage picture = blackAndWhitePicture(size.width(), size.height(), unsigned(size.width()));
    ASSERT_TRUE(picture.save(path(QStringLiteral("picture.png"))));
    const VelkoraPrintRun printed = runWithoutDisplay({QStringLiteral("image"), path(QStringLiteral("picture.png")),
                                                       QStringLiteral("--dither"), QStringLiteral("threshold"),
                                                       QStringLiteral("--to"), path(QStringLiteral("job.bin"))});
    ASSERT_EQ(printed.exitCode, 0) << printed.standardError.toStdString();

    const VelkoraPrintRun preview = runWithoutDisplay({QStringLiteral("preview"), path(QStringLiteral("job.bin")),
                                                       QStringLiteral("--png"), path(QStringLiteral("paper.png"))});
    ASSERT_EQ(preview.exitCode, 0) << preview.standardError.toStdString();
    EXPECT_EQ(preview.standardError, QString());
    const QImage paper(path(QStringLiteral("paper.png")));
    ASSERT_EQ(paper.size(), QSize(576, size.height() + feedTailDots));
    int wrong = 0;
    for (int y = 0; y < paper.height(); ++y) {
        const int row = y;
        for (int x = 0; x < paper.width(); ++x) {
            const bool inPicture = row < size.height() && x < size.width();
            const bool dark = inPicture && qGray(picture.pixel(x, row)) < 128;
            wrong += isDark(paper, x, y) != dark;
        }
    }
    EXPECT_EQ(wrong, 0);
}

INSTANTIATE_TEST_SUITE_P(Sizes, PictureRoundTrip,
                         testing::Values(QSize(576, 40), QSize(200, 33), QSize(203, 5), QSize(8, 1)),
                         [](const testing::TestParamInfo<QSize> &info) {
                             return "W" + std::to_string(info.param.width()) + "H"
                                    + std::to_string(info.param.height());
                         });

TEST_F(Preview, TextComesBackUnchanged)
{
    const QByteArray lines = "维尔科拉商店  VELKORA SHOP\n"
                             "\n"
                             "绿茶 Green tea   2 x 12.00   24.00\n"
                             "合计 Total: 80.50 (找零 19.50)\n";
    ASSERT_TRUE(writeFile(path(QStringLiteral("receipt.txt")), lines));
    const VelkoraPrintRun printed = runWithoutDisplay({QStringLiteral("text"), path(QStringLiteral("receipt.txt")),
                                                       QStringLiteral("--to"), path(QStringLiteral("job.bin"))});
    ASSERT_EQ(printed.exitCode, 0) << printed.standardError.toStdString();

    const VelkoraPrintRun preview = runWithoutDisplay({QStringLiteral("preview"), path(QStringLiteral("job.bin")),
                                                       QStringLiteral("--text")});
    EXPECT_EQ(preview.exitCode, 0) << preview.standardError.toStdString();
    EXPECT_EQ(preview.standardError, QString());
    EXPECT_EQ(preview.standardOutput, lines);
}

// OK, an unknown escape, one dot line, AB, and a raster row command cut short.
TEST_F(Preview, DamagedJobWarnsWithOffsetsAndDrawsTheRest)
{
    QByteArray dots(72, '\0');
    dots[0] = '\x81';
    const QByteArray job = QByteArray("OK\r\n\x1B@") + rasterCommands::command(dots) + "AB\r\n"
                           + rasterCommands::command(QByteArray(10, '\xFF'));
    ASSERT_TRUE(writeFile(path(QStringLiteral("damaged.bin")), job));

    const VelkoraPrintRun preview = runWithoutDisplay({QStringLiteral("preview"), path(QStringLiteral("damaged.bin"))});
    ASSERT_EQ(preview.exitCode, 0) << preview.standardError.toStdString();
    const QString name = path(QStringLiteral("damaged.bin"));
    EXPECT_EQ(preview.standardError.toStdString(),
              (name + QStringLiteral(": offset 4: unknown escape ESC @ (0x40); 2 bytes shown as a gap\n") + name
               + QStringLiteral(": offset 86: raster row command cut short by the end of the job after 10 of its 72 "
                                "data bytes; 14 bytes shown as a gap\n"))
                  .toStdString());

    // Beside the job, as damaged.png: OK, the gap, the dot line (a picture of one row,
    // mirrored back), AB and the last gap.
    const QImage paper(path(QStringLiteral("damaged.png")));
    ASSERT_EQ(paper.size(), QSize(576, 24 + 24 + 1 + 24 + 24));
    for (int x = 0; x < 576; ++x)
        EXPECT_EQ(isDark(paper, x, 48), x == 575 || x == 568) << x;
    auto darkIn = [&](int top) {
        int dark = 0;
        for (int y = top; y < top + 24; ++y)
            for (int x = 0; x < 576; ++x)
                dark += isDark(paper, x, y);
        return dark;
    };
    EXPECT_GT(darkIn(0), 0);
    EXPECT_GT(darkIn(24), 0);
    EXPECT_GT(darkIn(49), 0);
    EXPECT_GT(darkIn(73), 0);

    const VelkoraPrintRun text =
        runWithoutDisplay({QStringLiteral("preview"), QStringLiteral("-"), QStringLiteral("--text")}, job);
    EXPECT_EQ(text.exitCode, 0);
    EXPECT_EQ(text.standardOutput, QByteArray("OK\nAB\n"));
}

TEST_F(Preview, BadUseIsAnErrorWithItsStatus)
{
    const struct
    {
        QStringList arguments;
        int status;
        const char *message;
    } cases[] = {
        {{QStringLiteral("preview")}, exitStatus::usage, "preview takes one job file"},
        {{QStringLiteral("preview"), path(QStringLiteral("missing.bin"))}, exitStatus::input, "cannot read"},
        {{QStringLiteral("preview"), QStringLiteral("-"), QStringLiteral("--text"), QStringLiteral("--scale"),
          QStringLiteral("0")},
         exitStatus::usage,
         "--scale 0"},
        {{QStringLiteral("preview"), QStringLiteral("-")}, exitStatus::usage, "needs --png to say where"},
        {{QStringLiteral("preview"), path(QStringLiteral("job.png"))}, exitStatus::usage, "would replace the job"},
        {{QStringLiteral("preview"), QStringLiteral("-"), QStringLiteral("--png"), path(QStringLiteral("none/x.png"))},
         exitStatus::output,
         "cannot write"},
    };
    for (const auto &c : cases) {
        const VelkoraPrintRun run = runWithoutDisplay(c.arguments, "OK\r\n");
        EXPECT_EQ(run.exitCode, c.status) << c.message;
        EXPECT_NE(run.standardError.indexOf(QLatin1String(c.message)), -1) << run.standardError.toStdString();
    }
}

// Standard output on a full disk: the text or the drawing did not get out, and the
// preview says so in one line.
TEST_F(Preview, StandardOutputThatTakesNothingIsAFailure)
{
    const QList<QStringList> outputs = {{QStringLiteral("--text")}, {QStringLiteral("--png"), QStringLiteral("-")}};
    for (const QStringList &output : outputs) {
        VelkoraPrintProcess preview(QStringList{QStringLiteral("preview"), QStringLiteral("-")} + output,
                                    environmentWithoutDisplay());
        preview.setStandardOutputFile(QStringLiteral("/dev/full"));
        const VelkoraPrintRun run = preview.run("OK\r\n");
        EXPECT_EQ(run.exitCode, exitStatus::output) << output.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(run.standardError.toStdString(),
                  "velkora-print: cannot write standard output: No space left on device\n");
    }
}

// Each of the 95 printable ASCII characters, printed as text and drawn at the default
// scale, has a cell of its own: no two are drawn alike. (OCR confuses l, 1 and I, or O
// and 0, at this size, so the cells themselves are compared.)
TEST_F(Preview, EveryPrintableAsciiCharacterIsDrawnUnlikeEveryOther)
{
    QByteArray characters;
    for (char c = 0x20; c < 0x7F; ++c)
        characters += c;
    const int perLine = 48;
    ASSERT_TRUE(writeFile(path(QStringLiteral("ascii.txt")),
                          characters.left(perLine) + '\n' + characters.mid(perLine) + '\n'));
    const VelkoraPrintRun printed = runWithoutDisplay({QStringLiteral("text"), path(QStringLiteral("ascii.txt")),
                                                       QStringLiteral("--to"), path(QStringLiteral("ascii.bin"))});
    ASSERT_EQ(printed.exitCode, 0) << printed.standardError.toStdString();
    const VelkoraPrintRun preview = runWithoutDisplay({QStringLiteral("preview"), path(QStringLiteral("ascii.bin"))});
    ASSERT_EQ(preview.exitCode, 0) << preview.standardError.toStdString();
    const QImage paper(path(QStringLiteral("ascii.png")));
    ASSERT_EQ(paper.size(), QSize(576, 2 * 24));

    QVector<QVector<bool>> cells;
    for (int i = 0; i < characters.size(); ++i) {
        QVector<bool> cell;
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 12; ++x)
                cell.append(isDark(paper, i % perLine * 12 + x, i / perLine * 24 + y));
        cells.append(cell);
    }
    // The least number of pixels by which two cells differ, and the pair.
    int fewest = 12 * 24;
    QByteArray closest;
    for (int a = 0; a < cells.size(); ++a) {
        for (int b = a + 1; b < cells.size(); ++b) {
            int differ = 0;
            for (int p = 0; p < cells.at(a).size(); ++p)
                differ += cells.at(a).at(p) != cells.at(b).at(p);
            if (differ < fewest) {
                fewest = differ;
                closest = QByteArray() + characters.at(a) + characters.at(b);
            }
        }
    }
    EXPECT_GE(fewest, 4) << "'" << closest.left(1).toStdString() << "' and '" << closest.mid(1).toStdString() << "'";
}

// A picture with ink only in its top-left corner, printed through the plug-in, which
// sends it turned by 180 degrees: the preview draws it with ink only in its top-left
// corner, and --as-sent on its head: ink only at the bottom right, where the plug-in puts
// the picture's bytes at the end of each row.
TEST_F(Preview, PictureInkInTheTopLeftCornerStaysInTheTopLeftCorner)
{
    const int height = cornerPicture::height;
    ASSERT_TRUE(cornerPicture::picture().save(path(QStringLiteral("corner.png"))));
    ASSERT_TRUE(writeFile(path(QStringLiteral("after.txt")), "OK\n"));
    const VelkoraPrintRun printed = runWithoutDisplay({QStringLiteral("print"), path(QStringLiteral("corner.png")),
                                                       path(QStringLiteral("after.txt")), QStringLiteral("--dither"),
                                                       QStringLiteral("threshold"), QStringLiteral("--to"),
                                                       path(QStringLiteral("corner.bin"))});
    ASSERT_EQ(printed.exitCode, 0) << printed.standardError.toStdString();

    for (bool asSent : {false, true}) {
        QStringList arguments{QStringLiteral("preview"), path(QStringLiteral("corner.bin")), QStringLiteral("--png"),
                              path(QStringLiteral("paper.png"))};
        if (asSent)
            arguments << QStringLiteral("--as-sent");
        const VelkoraPrintRun preview = runWithoutDisplay(arguments);
        ASSERT_EQ(preview.exitCode, 0) << preview.standardError.toStdString();
        const QImage paper(path(QStringLiteral("paper.png")));
        ASSERT_GE(paper.height(), height + feedTailDots + 24);
        EXPECT_EQ(cornerPicture::pixelsUnlike(paper, cornerPicture::ink(asSent), height), 0)
            << (asSent ? "as sent" : "turned back");
        // The text below the picture and its feed, upright either way: the same pixels.
        if (asSent)
            continue;
        ASSERT_TRUE(QFile::copy(path(QStringLiteral("paper.png")), path(QStringLiteral("upright.png"))));
    }
    const QImage upright(path(QStringLiteral("upright.png")));
    const QImage sent(path(QStringLiteral("paper.png")));
    EXPECT_EQ(upright.copy(0, height, 576, upright.height() - height),
              sent.copy(0, height, 576, sent.height() - height));
}
