// Output that runs out of room, on a full disk or under a file-size limit as after
// `ulimit -f`: the host says what failed and exits with the transport status. A job
// file leaves no part of the job behind, nor a cut one in place of an earlier job; a
// device, written in place, holds what went out and the message says how far the job
// got.

#include "exitStatuses.h"
#include "resourceLimitedProcess.h"
#include "testFiles.h"
#include "velkoraPrintProcess.h"

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <ostream>

#include <sys/mount.h>

namespace {

// A job of 2,000 lines of 1,000 characters does not fit under the limit; it takes
// more paper than a job may by default.
const rlim_t fileSizeLimit = 64 * 1024;
const int jobLines = 2000;
const QStringList longJob = {QStringLiteral("--max-length"), QStringLiteral("1000")};

struct FullFileCase
{
    const char *name;
    QByteArray earlierJob; // what the job file holds before; none when empty
};

void PrintTo(const FullFileCase &c, std::ostream *out)
{
    *out << c.name;
}

class FullFile : public testing::TestWithParam<FullFileCase>
{
protected:
    QTemporaryDir inputDir;
    QTemporaryDir outputDir;
};

TEST_P(FullFile, SaysWhatFailedAndLeavesNoPartOfTheJob)
{
    const QString text = inputDir.filePath(QStringLiteral("long.txt"));
    ASSERT_TRUE(writeFile(text, (QByteArray(1000, 'x') + '\n').repeated(jobLines)));
    const QString job = outputDir.filePath(QStringLiteral("job.bin"));
    const QByteArray earlier = GetParam().earlierJob;
    if (!earlier.isEmpty()) {
        ASSERT_TRUE(writeFile(job, earlier));
    }

    const VelkoraPrintRun run =
        ResourceLimitedProcess(QStringList{QStringLiteral("text"), text, QStringLiteral("--to"), job} + longJob,
                               RLIMIT_FSIZE, fileSizeLimit)
            .run();

    const QString message = QStringLiteral("velkora-print: cannot write %1: File too large\n").arg(job);
    EXPECT_EQ(run.exitCode, exitStatus::delivery) << run.standardError.toStdString();
    EXPECT_EQ(run.standardError.toStdString(), message.toStdString());
    const QStringList left = QDir(outputDir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    EXPECT_EQ(left, earlier.isEmpty() ? QStringList() : QStringList{QStringLiteral("job.bin")});
    EXPECT_EQ(readFile(job), earlier);
}

// A file system of the test's own, smaller than the job: the disk itself is full.
class SmallDisk : public testing::TestWithParam<FullFileCase>
{
protected:
    void SetUp() override
    {
        disk = outputDir.filePath(QStringLiteral("disk"));
        ASSERT_TRUE(QDir().mkpath(disk));
        if (::mount("tmpfs", QFile::encodeName(disk).constData(), "tmpfs", 0, "size=64k") != 0)
            GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
        mounted = true;
    }
    void TearDown() override
    {
        if (mounted)
            ::umount2(QFile::encodeName(disk).constData(), MNT_DETACH);
    }

    QTemporaryDir inputDir;
    QTemporaryDir outputDir;
    QString disk;
    bool mounted = false;
};

TEST_P(SmallDisk, IsAFailureThatLeavesNoPartOfTheJob)
{
    const QString text = inputDir.filePath(QStringLiteral("long.txt"));
    ASSERT_TRUE(writeFile(text, (QByteArray(1000, 'x') + '\n').repeated(jobLines)));
    const QString job = QDir(disk).filePath(QStringLiteral("job.bin"));
    const QByteArray earlier = GetParam().earlierJob;
    if (!earlier.isEmpty()) {
        ASSERT_TRUE(writeFile(job, earlier));
    }

    const VelkoraPrintRun run = runVelkoraPrint(QStringList{QStringLiteral("text"), text, QStringLiteral("--to"), job}
                                                + longJob);

    EXPECT_EQ(run.exitCode, exitStatus::delivery) << run.standardError.toStdString();
    EXPECT_EQ(run.standardError.toStdString(),
              QStringLiteral("velkora-print: cannot write %1: No space left on device\n").arg(job).toStdString());
    const QStringList left = QDir(disk).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    EXPECT_EQ(left, earlier.isEmpty() ? QStringList() : QStringList{QStringLiteral("job.bin")});
    EXPECT_EQ(readFile(job), earlier);
}

INSTANTIATE_TEST_SUITE_P(Jobs, SmallDisk,
                         testing::Values(FullFileCase{"NewJobFile", QByteArray()},
                                         FullFileCase{"ReplacingAnEarlierJob", QByteArray("earlier job\r\n")}),
                         [](const testing::TestParamInfo<FullFileCase> &info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(Jobs, FullFile,
                         testing::Values(FullFileCase{"NewJobFile", QByteArray()},
                                         FullFileCase{"ReplacingAnEarlierJob", QByteArray("earlier job\r\n")}),
                         [](const testing::TestParamInfo<FullFileCase> &info) { return std::string(info.param.name); });

// Standard output sent to a file is written in place, as a printer device is. The job
// is a job file sent again, since a text job waits in a temporary file, which the limit
// would stop first. The limit falls 406 bytes into the 66th line chunk.
TEST(FullDevice, SaysWhyAndHowFarTheJobGot)
{
    const QTemporaryDir dir;
    const QByteArray job = (QByteArray(1000, 'x') + "\r\n").repeated(jobLines);
    const QString jobFile = dir.filePath(QStringLiteral("long.bin"));
    ASSERT_TRUE(writeFile(jobFile, job));
    const QString device = dir.filePath(QStringLiteral("device"));

    ResourceLimitedProcess process(QStringList{QStringLiteral("send"), jobFile, QStringLiteral("--to"),
                                               QStringLiteral("-")}
                                       + longJob,
                                   RLIMIT_FSIZE, fileSizeLimit);
    process.setStandardOutputFile(device);
    const VelkoraPrintRun run = process.run();

    EXPECT_EQ(run.exitCode, exitStatus::delivery) << run.standardError.toStdString();
    EXPECT_EQ(run.standardError.toStdString(),
              "velkora-print: cannot write to standard output: File too large after 406 of the chunk's 1002 "
              "bytes; delivered 65130 of 2004000 bytes handed to the system, the rest not sent\n");
    EXPECT_EQ(readFile(device), job.left(int(fileSizeLimit)));
}

} // namespace
