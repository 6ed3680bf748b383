// velkora-print preview on jobs made to exhaust it: each ends with a clear status and
// at most a dozen lines, in memory that does not grow with the job.

#include "exitStatuses.h"
#include "measuredRun.h"
#include "rasterCommands.h"
#include "testFiles.h"
#include "withoutDisplay.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImageReader>

#include <gtest/gtest.h>

#include <random>

namespace {

// The program, its fonts and one band of pixels; the jobs below took from 0.5 to 3.3 GB
// when the paper was drawn whole.
const qint64 boundKilobytes = 96 * 1024;

// The sanitizers take minutes over 100 MB: there the long job is a twenty-fifth as long,
// still far past every limit.
const int lineBreakPairs = memoryIsMeasurable() ? 50000000 : 2000000;

QByteArray rasterRows(int count)
{
    return rasterCommands::filled('\x55').repeated(count);
}

QByteArray randomBytes(int count)
{
    std::mt19937 random(11);
    QByteArray bytes(count, Qt::Uninitialized);
    for (char &byte : bytes)
        byte = char(random());
    return bytes;
}

struct HostileCase
{
    const char *name;
    std::function<QByteArray()> job;
    QStringList options; // after preview JOB
    bool fromStandardInput;
    int status;
    QString lastLine; // part of the last line on standard error; empty for none
    QSize png;        // the drawing's size, when one is made
};

} // namespace

TEST(HostileJob, EndsClearlyInBoundedMemory)
{
    const QString png = QStringLiteral("--png");
    const QString scale = QStringLiteral("--scale");
    const QString maxRows = QStringLiteral("--max-rows");
    const HostileCase cases[] = {
        {"100 MB of line breaks, drawn",
         [] { return QByteArray("\r\n").repeated(lineBreakPairs); },
         {png},
         false,
         exitStatus::input,
         QStringLiteral("its drawing would be %1 pixel rows long, over the limit of 1000000")
             .arg(qint64(lineBreakPairs) * 24),
         {}},
        {"100 MB of line breaks, as text",
         [] { return QByteArray("\r\n").repeated(lineBreakPairs); },
         {QStringLiteral("--text")},
         false,
         exitStatus::done,
         QString(),
         {}},
        {"line breaks at --scale 8",
         [] { return QByteArray("\r\n").repeated(600); },
         {png, scale, QStringLiteral("8")},
         false,
         exitStatus::done,
         QString(),
         {4608, 600 * 24 * 8}},
        {"a raster job four times too tall at --scale 4",
         [] { return rasterRows(250001); },
         {png, scale, QStringLiteral("4")},
         false,
         exitStatus::input,
         "1000004 pixel rows long, over the limit of 1000000",
         {}},
        {"a tall raster job, its picture turned back, from standard input",
         [] { return rasterRows(250001); },
         {png},
         true,
         exitStatus::done,
         QString(),
         {576, 250001}},
        {"a raster job over a lowered --max-rows",
         [] { return rasterRows(1001); },
         {png, maxRows, QStringLiteral("1000")},
         false,
         exitStatus::input,
         "1001 pixel rows long, over the limit of 1000 (--max-rows",
         {}},
        {"1 MB of random bytes, drawn",
         [] { return randomBytes(1 << 20); },
         {png},
         false,
         exitStatus::input,
         QString(),
         {}},
        {"1 MB of random bytes, as text",
         [] { return randomBytes(1 << 20); },
         {QStringLiteral("--text")},
         false,
         exitStatus::done,
         "more warnings not shown",
         {}},
        {"64 KB of random bytes, drawn",
         [] { return randomBytes(1 << 16); },
         {png},
         false,
         exitStatus::done,
         "more warnings not shown",
         {576, 353808}},
    };
    QTemporaryDir folder;
    const QString jobPath = folder.filePath(QStringLiteral("job.bin"));
    const QString pngPath = folder.filePath(QStringLiteral("job.png"));
    for (const HostileCase &c : cases) {
        ASSERT_TRUE(writeFile(jobPath, c.job())) << c.name;
        QFile::remove(pngPath);
        QStringList arguments{QStringLiteral("preview"), c.fromStandardInput ? QStringLiteral("-") : jobPath};
        for (const QString &option : c.options)
            arguments << option << (option == png ? QStringList{pngPath} : QStringList());
        const MeasuredRun run = runMeasured(arguments, environmentWithoutDisplay(),
                                            c.fromStandardInput ? jobPath : QStringLiteral("/dev/null"));
        EXPECT_EQ(run.exitCode, c.status) << c.name << ": " << run.standardError.toStdString();
        const QStringList lines = run.standardError.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // Ten warnings, the count of the rest and the failure, at most.
        EXPECT_LE(lines.size(), 12) << c.name;
        const QString last = lines.value(lines.size() - 1);
        EXPECT_TRUE(last.contains(c.lastLine)) << c.name << ": " << run.standardError.toStdString();
        EXPECT_EQ(last.startsWith(QLatin1String("velkora-print: ")), c.status != 0) << c.name;
        EXPECT_EQ(QImageReader(pngPath).size(), c.png.isValid() ? c.png : QSize()) << c.name;
        EXPECT_TRUE(!memoryIsMeasurable() || run.peakKiB < boundKilobytes)
            << c.name << ": " << run.peakKiB << " KB at the peak";
    }
}

// One warning for each stray byte would be hundreds of thousands of lines.
TEST(HostileJob, WarningsAreCappedWithACount)
{
    QTemporaryDir folder;
    const QString jobPath = folder.filePath(QStringLiteral("noise.bin"));
    ASSERT_TRUE(writeFile(jobPath, QByteArray("\x01\r\n").repeated(500)));
    const MeasuredRun run = runMeasured({QStringLiteral("preview"), jobPath, QStringLiteral("--text")},
                                        environmentWithoutDisplay());
    EXPECT_EQ(run.exitCode, exitStatus::done);
    const QStringList lines = run.standardError.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 11) << run.standardError.toStdString();
    EXPECT_EQ(lines.first().toStdString(),
              (jobPath + QStringLiteral(": offset 0: control byte 0x01; 1 byte shown as a gap")).toStdString());
    EXPECT_EQ(lines.last().toStdString(),
              (jobPath + QStringLiteral(": 490 more warnings not shown, 500 in all")).toStdString());
}
