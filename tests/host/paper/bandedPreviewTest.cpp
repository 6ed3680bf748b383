// velkora-print's banded PNG against the whole picture drawn in one, in a fresh process.

#include "exitStatuses.h"
#include "receiptJobs.h"
#include "testFiles.h"
#include "withoutDisplay.h"

#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

using receiptJobs::gbk;
using receiptJobs::rasterRow;
using receiptJobs::rowsUnlike;
using receiptJobs::tallJob;

// A picture taller than several bands, a marked gap inside it, text after it: its run
// turned back reaches across the bands' edges.
QByteArray tallPictureJob(int rows)
{
    QByteArray job = gbk("合计 Total\r\n");
    for (int row = 0; row < rows; ++row)
        job += (row == rows / 2 ? QByteArray("\x1B@") : QByteArray()) + rasterRow(row);
    return job + gbk("找零 Change\r\n") + rasterRow(7) + "\r\n";
}

// velkora-print's banded PNG against the whole picture, pictures turned back or as sent,
// scaled or not, from a file and from standard input.
TEST(BandedDrawing, PreviewPngIsTheWholePicture)
{
    QTemporaryDir folder;
    const struct
    {
        const char *name;
        QByteArray job;
        int scale;
        bool asSent;
    } cases[] = {
        {"text", gbk("合计 Total: 80.50\r\n\r\nOK\r\n"), 1, false},
        {"textAsSent", gbk("合计 Total: 80.50\r\n\r\nOK\r\n"), 1, true},
        {"rasterScaled", rasterRow(1) + rasterRow(2) + rasterRow(3), 3, false},
        {"tallAsSentScaled", tallJob(4), 8, true},
        {"tallScaled", tallJob(4), 8, false},
        {"tall", tallJob(120), 1, false},
        {"tallPicture", tallPictureJob(20000), 1, false},
        {"tallPictureScaled", tallPictureJob(3000), 3, false},
        {"tallPictureAsSent", tallPictureJob(20000), 1, true},
        {"empty", QByteArray(), 1, false},
    };
    for (const auto &c : cases) {
        const QString jobPath = folder.filePath(QString::fromLatin1(c.name) + QStringLiteral(".bin"));
        const QString wholePath = folder.filePath(QString::fromLatin1(c.name) + QStringLiteral("-whole.png"));
        ASSERT_TRUE(writeFile(jobPath, c.job));
        QProcess reference;
        reference.setProcessEnvironment(environmentWithoutDisplay());
        reference.start(QStringLiteral(VELKORA_WHOLE_PAPER_PATH),
                        {jobPath, wholePath, QString::number(c.scale), QString::number(int(c.asSent))});
        ASSERT_TRUE(reference.waitForFinished(120000)) << c.name;
        ASSERT_EQ(reference.exitCode(), 0) << c.name << ": " << reference.readAllStandardError().toStdString();
        const QImage whole = QImage(wholePath).convertToFormat(QImage::Format_Grayscale8);
        ASSERT_FALSE(whole.isNull()) << c.name;
        QStringList options{QStringLiteral("--scale"), QString::number(c.scale)};
        if (c.asSent)
            options << QStringLiteral("--as-sent");
        for (bool fromStandardInput : {false, true}) {
            const QString pngPath = folder.filePath(QString::fromLatin1(c.name) + QStringLiteral(".png"));
            const VelkoraPrintRun run = runWithoutDisplay(QStringList{QStringLiteral("preview"),
                                                                      fromStandardInput ? QStringLiteral("-") : jobPath,
                                                                      QStringLiteral("--png"), pngPath}
                                                              + options,
                                                          fromStandardInput ? c.job : QByteArray());
            ASSERT_EQ(run.exitCode, exitStatus::done) << c.name << ": " << run.standardError.toStdString();
            const QImage png = QImage(pngPath).convertToFormat(QImage::Format_Grayscale8);
            ASSERT_EQ(png.size(), whole.size()) << c.name;
            EXPECT_EQ(rowsUnlike(whole, png, 0, whole.height()), 0)
                << c.name << (fromStandardInput ? " from standard input" : "");
        }
    }
}
