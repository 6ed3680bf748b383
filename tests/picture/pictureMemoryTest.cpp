// A long photograph printed through the real velkora-print: decoded a few rows at
// a time, its peak is the one-bit picture and the job, not the decoded picture.

#include "measuredRun.h"
#include "photoPng.h"

#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// 576 x 100,000 decoded at 32 bits a pixel is 220 MiB; the one-bit picture is 7 MiB.
const long photoPeakKiB = 80 * 1024;

TEST(LongPhoto, PrintsWithinAFewRowsOfItsDots)
{
    if (!memoryIsMeasurable())
        GTEST_SKIP() << "peak sizes mean nothing under the sanitizers";
    const QTemporaryDir dir;
    const QString photo = dir.filePath(QStringLiteral("photo.png"));
    const QString job = dir.filePath(QStringLiteral("job.bin"));
    ASSERT_TRUE(writePhotoPng(photo, 576, 100000));

    // 100,000 rows are 12.5 m of paper.
    const MeasuredRun run = runMeasured({QStringLiteral("image"), photo, QStringLiteral("--max-length"),
                                         QStringLiteral("20"), QStringLiteral("--to"), job, QStringLiteral("--quiet")});

    EXPECT_EQ(run.exitCode, 0) << run.standardError.toStdString();
    EXPECT_GT(QFileInfo(job).size(), 100000 * 72);
    EXPECT_LT(run.peakKiB, photoPeakKiB) << "peak " << run.peakKiB / 1024 << " MiB";
}

} // namespace
