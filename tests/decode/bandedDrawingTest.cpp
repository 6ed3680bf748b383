// The paper drawn in bands, in the program and as velkora-print writes it, holds the
// same pixels as the whole paper drawn in one picture.

#include "jobReader.h"
#include "paperBands.h"
#include "paperRenderer.h"
#include "testFiles.h"
#include "withoutDisplay.h"

#include <QtCore/QBuffer>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTextCodec>

#include <gtest/gtest.h>

#include <cstring>

using velkora::PaperBandPainter;
using velkora::PaperBands;
using velkora::PaperItem;
using velkora::PaperLook;

namespace {

QByteArray rasterRow(int seed)
{
    QByteArray row("\x1B\x56\x00\x48", 4);
    for (int i = 0; i < 72; ++i)
        row += char((seed * 37 + i * 11) % 256);
    return row;
}

QByteArray gbk(const char *utf8)
{
    return QTextCodec::codecForName("GBK")->fromUnicode(QString::fromUtf8(utf8));
}

// A receipt's text, raster rows, feeds and damage, taller than a band at every scale.
QByteArray tallJob(int receipts)
{
    QByteArray job;
    for (int i = 0; i < receipts; ++i) {
        job += gbk("维尔科拉商店  VELKORA SHOP") + "\r\n";
        job += gbk("绿茶 Green tea   2 x 12.00   24.00 ") + QByteArray::number(i) + "\r\n\r\n";
        for (int row = 0; row < 30; ++row)
            job += rasterRow(i + row);
        job += QByteArray(60, 'W') + gbk("中") + "\r\n";
        job += "\x1B@\x01" + gbk("找零") + "\r\n";
    }
    return job;
}

struct Drawn
{
    QImage whole;
    velkora::PaperItems items;
};

Drawn drawnWhole(const QByteArray &job, const PaperLook &look)
{
    Drawn drawn;
    drawn.items = velkora::decodeJob(job).items;
    drawn.whole = velkora::drawPaper(drawn.items, look).image;
    return drawn;
}

// Rows of picture that differ from the whole picture's rows from top on.
int rowsUnlike(const QImage &whole, const QImage &band, qint64 top, int rows)
{
    int unlike = 0;
    for (int y = 0; y < rows; ++y)
        unlike += std::memcmp(whole.constScanLine(int(top) + y), band.constScanLine(y), size_t(whole.width())) != 0;
    return unlike;
}

} // namespace

// Bands of odd heights cut through glyphs, gap patterns and dot lines.
TEST(BandedDrawing, AnyBandHeightGivesTheWholePicturesRows)
{
    for (int scale : {1, 3}) {
        PaperLook look;
        look.scale = scale;
        const Drawn drawn = drawnWhole(tallJob(3), look);
        for (int bandRows : {1, 7, 100, 333}) {
            QImage band(drawn.whole.width(), bandRows, QImage::Format_Grayscale8);
            int unlike = 0;
            for (qint64 top = 0; top < drawn.whole.height(); top += bandRows) {
                {
                    PaperBandPainter painter(band, top, scale);
                    qint64 itemTop = 0;
                    for (const PaperItem &item : drawn.items) {
                        painter.draw(item, itemTop);
                        itemTop += velkora::paperRowsOf(item, scale);
                    }
                }
                unlike += rowsUnlike(drawn.whole, band, top, int(qMin<qint64>(bandRows, drawn.whole.height() - top)));
            }
            EXPECT_EQ(unlike, 0) << "scale " << scale << ", bands of " << bandRows;
        }
    }
}

// Read again from the job for each band, in any order.
TEST(BandedDrawing, BandsReadFromTheJobGiveTheWholePicturesRows)
{
    for (int scale : {1, 8}) {
        PaperLook look;
        look.scale = scale;
        const QByteArray job = tallJob(scale == 1 ? 120 : 4);
        const Drawn drawn = drawnWhole(job, look);
        QBuffer device;
        device.setData(job);
        device.open(QIODevice::ReadOnly);
        PaperBands bands(scale);
        int warnings = 0;
        ASSERT_TRUE(bands.measure(device, 1000000, [&](const velkora::DecodeWarning &) { ++warnings; }));
        EXPECT_EQ(bands.rows(), drawn.whole.height());
        EXPECT_GT(warnings, 0);
        ASSERT_GT(bands.rows(), 3 * bands.bandRows()) << "the job must take several bands";
        QImage band(bands.width(), bands.bandRows(), QImage::Format_Grayscale8);
        int unlike = 0;
        const qint64 last = (bands.rows() - 1) / band.height() * band.height();
        for (qint64 top = last; top >= 0; top -= band.height()) {
            ASSERT_TRUE(bands.draw(device, top, band));
            unlike += rowsUnlike(drawn.whole, band, top, int(qMin<qint64>(band.height(), bands.rows() - top)));
        }
        EXPECT_EQ(unlike, 0) << "scale " << scale;
    }
}

// velkora-print's banded PNG against the whole picture, turned or not, scaled or not,
// from a file and from standard input.
TEST(BandedDrawing, PreviewPngIsTheWholePicture)
{
    QTemporaryDir folder;
    const struct {
        const char *name;
        QByteArray job;
        int scale;
        bool turned;
    } cases[] = {
        {"text", gbk("合计 Total: 80.50\r\n\r\nOK\r\n"), 1, false},
        {"textTurned", gbk("合计 Total: 80.50\r\n\r\nOK\r\n"), 1, true},
        {"rasterScaled", rasterRow(1) + rasterRow(2) + rasterRow(3), 3, false},
        {"tallTurnedScaled", tallJob(4), 8, true},
        {"tall", tallJob(120), 1, false},
        {"empty", QByteArray(), 1, false},
    };
    for (const auto &c : cases) {
        const QString jobPath = folder.filePath(QString::fromLatin1(c.name) + QStringLiteral(".bin"));
        const QString wholePath = folder.filePath(QString::fromLatin1(c.name) + QStringLiteral("-whole.png"));
        ASSERT_TRUE(writeFile(jobPath, c.job));
        QProcess reference;
        reference.setProcessEnvironment(environmentWithoutDisplay());
        reference.start(QStringLiteral(VELKORA_WHOLE_PAPER_PATH),
                        {jobPath, wholePath, QString::number(c.scale), QString::number(int(c.turned))});
        ASSERT_TRUE(reference.waitForFinished(120000)) << c.name;
        ASSERT_EQ(reference.exitCode(), 0) << c.name << ": " << reference.readAllStandardError().toStdString();
        const QImage whole = QImage(wholePath).convertToFormat(QImage::Format_Grayscale8);
        ASSERT_FALSE(whole.isNull()) << c.name;
        QStringList options{QStringLiteral("--scale"), QString::number(c.scale)};
        if (c.turned)
            options << QStringLiteral("--turn");
        for (bool fromStandardInput : {false, true}) {
            const QString pngPath = folder.filePath(QString::fromLatin1(c.name) + QStringLiteral(".png"));
            const VelkoraPrintRun run = runWithoutDisplay(
                QStringList{QStringLiteral("preview"), fromStandardInput ? QStringLiteral("-") : jobPath,
                            QStringLiteral("--png"), pngPath} + options,
                fromStandardInput ? c.job : QByteArray());
            ASSERT_EQ(run.exitCode, 0) << c.name << ": " << run.standardError.toStdString();
            const QImage png = QImage(pngPath).convertToFormat(QImage::Format_Grayscale8);
            ASSERT_EQ(png.size(), whole.size()) << c.name;
            EXPECT_EQ(rowsUnlike(whole, png, 0, whole.height()), 0) << c.name << (fromStandardInput ? " from standard input" : "");
        }
    }
}
