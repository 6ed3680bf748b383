// The paper drawn in bands holds the same pixels as the whole paper drawn in one picture.

#include "jobReader.h"
#include "paperBands.h"
#include "paperRenderer.h"
#include "receiptJobs.h"

#include <QtCore/QBuffer>

#include <gtest/gtest.h>

using receiptJobs::rowsUnlike;
using receiptJobs::tallJob;
using velkora::PaperBandPainter;
using velkora::PaperBands;
using velkora::PaperItem;
using velkora::PaperLook;

namespace {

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

} // namespace

// Bands of odd heights cut through glyphs, gap patterns and dot lines, each item where
// the job lays it.
TEST(BandedDrawing, AnyBandHeightGivesTheWholePicturesRows)
{
    for (int scale : {1, 3}) {
        PaperLook look;
        look.scale = scale;
        look.asSent = true;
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

// A picture many bands tall, a marked gap in it, between text lines.
QByteArray tallPictureJob(int rows)
{
    QByteArray job = receiptJobs::gbk("合计 Total\r\n");
    for (int row = 0; row < rows; ++row)
        job += (row % 5000 == 17 ? QByteArray("\x1B@") : QByteArray()) + receiptJobs::rasterRow(row);
    return job + "\r\n" + receiptJobs::rasterRow(1) + receiptJobs::gbk("找零");
}

// Read again from the job for each band, in any order, its pictures turned back or as sent.
TEST(BandedDrawing, BandsReadFromTheJobGiveTheWholePicturesRows)
{
    const struct
    {
        int scale;
        bool asSent;
        QByteArray job;
    } cases[] = {
        {1, false, tallJob(120)}, {1, true, tallJob(120)},           {8, false, tallJob(4)},
        {8, true, tallJob(4)},    {1, false, tallPictureJob(30000)}, {3, false, tallPictureJob(9000)},
    };
    for (const auto &c : cases) {
        PaperLook look;
        look.scale = c.scale;
        look.asSent = c.asSent;
        const Drawn drawn = drawnWhole(c.job, look);
        QBuffer device;
        device.setData(c.job);
        device.open(QIODevice::ReadOnly);
        PaperBands bands(look);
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
        EXPECT_EQ(unlike, 0) << "scale " << c.scale << ", as sent " << c.asSent << ", " << c.job.size() << " bytes";
    }
}
