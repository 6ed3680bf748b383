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

// velkora-print's banded PNG against the whole picture, turned or not, scaled or not,
// from a file and from standard input.
TEST(BandedDrawing, PreviewPngIsTheWholePicture)
{
    QTemporaryDir folder;
    const struct
    {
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
