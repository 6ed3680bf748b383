// velkora-print preview of jobs that can be read only once (standard input, /dev/stdin,
// a named pipe, a device without end), and drawings a full disk cuts short. In the
// process, on real files and pipes.

#include "exitStatuses.h"
#include "pipeWriter.h"
#include "resourceLimitedProcess.h"
#include "testFiles.h"
#include "velkoraPrintProcess.h"
#include "withoutDisplay.h"

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>

#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QByteArray textJob = QByteArray("OK\r\nthank you\r\n").repeated(20);

enum class Source { StandardInput, DevStdin, NamedPipe };

struct OnceJob
{
    const char *name;
    Source source;
    bool asText;
};

void PrintTo(const OnceJob &c, std::ostream *out)
{
    *out << c.name;
}

class OnceReadableJob : public testing::TestWithParam<OnceJob>
{
protected:
    VelkoraPrintRun preview(const QString &job, const QByteArray &input = QByteArray()) const
    {
        QStringList arguments{QStringLiteral("preview"), job};
        arguments += GetParam().asText ? QStringList{QStringLiteral("--text")}
                                       : QStringList{QStringLiteral("--png"), dir.filePath(QStringLiteral("out.png"))};
        return runVelkoraPrint(arguments, input, environmentWithoutDisplay());
    }

    QTemporaryDir dir;
};

TEST_P(OnceReadableJob, IsPreviewedAsItsFile)
{
    const QString file = dir.filePath(QStringLiteral("job.bin"));
    ASSERT_TRUE(writeFile(file, textJob));
    const VelkoraPrintRun reference = preview(file);
    ASSERT_EQ(reference.exitCode, exitStatus::done) << reference.standardError.toStdString();
    const QByteArray referenceDrawing = readFile(dir.filePath(QStringLiteral("out.png")));
    QFile::remove(dir.filePath(QStringLiteral("out.png")));

    std::thread writer;
    VelkoraPrintRun run;
    switch (GetParam().source) {
    case Source::StandardInput:
        run = preview(QStringLiteral("-"), textJob);
        break;
    case Source::DevStdin:
        run = preview(QStringLiteral("/dev/stdin"), textJob);
        break;
    case Source::NamedPipe: {
        const QString fifo = dir.filePath(QStringLiteral("fifo"));
        ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        writer = pipeWriter(fifo, textJob);
        run = preview(fifo);
        writer.join();
        break;
    }
    }

    EXPECT_EQ(run.exitCode, exitStatus::done) << run.standardError.toStdString();
    EXPECT_EQ(run.standardError, QString());
    EXPECT_EQ(run.standardOutput, reference.standardOutput);
    EXPECT_EQ(readFile(dir.filePath(QStringLiteral("out.png"))), referenceDrawing);
}

INSTANTIATE_TEST_SUITE_P(Jobs, OnceReadableJob,
                         testing::Values(OnceJob{"StandardInputDrawn", Source::StandardInput, false},
                                         OnceJob{"DevStdinDrawn", Source::DevStdin, false},
                                         OnceJob{"NamedPipeDrawn", Source::NamedPipe, false},
                                         OnceJob{"DevStdinAsText", Source::DevStdin, true},
                                         OnceJob{"NamedPipeAsText", Source::NamedPipe, true}),
                         [](const testing::TestParamInfo<OnceJob> &info) { return std::string(info.param.name); });

// A device without end is read no further than a drawing of --max-rows could show.
TEST(EndlessJob, IsReadOnlyAsFarAsMaxRowsAllows)
{
    const QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("zero.png"));
    const QList<QStringList> outputs = {{QStringLiteral("--text")}, {QStringLiteral("--png"), png}};
    for (const QStringList &output : outputs) {
        const VelkoraPrintRun run = runVelkoraPrint(QStringList{QStringLiteral("preview"), QStringLiteral("/dev/zero"),
                                                                QStringLiteral("--max-rows"), QStringLiteral("1000")}
                                                        + output,
                                                    QByteArray(), environmentWithoutDisplay());
        EXPECT_EQ(run.exitCode, exitStatus::input) << output.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(run.standardError.toStdString(), "velkora-print: /dev/zero: over 76000 bytes, more than a drawing "
                                                   "of --max-rows 1000 shows at 76 bytes a row\n");
        EXPECT_EQ(run.standardOutput, QByteArray());
        EXPECT_FALSE(QFile::exists(png));
    }
}

struct FullDisk
{
    const char *name;
    // The job: a noise picture this many dots square, printed through the plug-in.
    int pictureDots;
    rlim_t fileSizeLimit;
};

void PrintTo(const FullDisk &c, std::ostream *out)
{
    *out << c.name;
}

class FullDiskDrawing : public testing::TestWithParam<FullDisk>
{
};

// The drawing's last bytes, or all of them, are written only as it is saved: a disk
// that takes no more leaves no drawing under its name, cut short or empty.
TEST_P(FullDiskDrawing, LeavesNoDrawing)
{
    const QTemporaryDir dir;
    const int dots = GetParam().pictureDots;
    QImage noise(dots, dots, QImage::Format_RGB32);
    for (int y = 0; y < dots; ++y)
        for (int x = 0; x < dots; ++x)
            noise.setPixel(x, y, ((x * 7 + y * 13) ^ (x * y)) % 3 == 0 ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    const QString picture = dir.filePath(QStringLiteral("noise.png"));
    ASSERT_TRUE(noise.save(picture));
    const QString job = dir.filePath(QStringLiteral("job.bin"));
    const VelkoraPrintRun printed = runVelkoraPrint({QStringLiteral("image"), picture, QStringLiteral("--to"), job,
                                                     QStringLiteral("--quiet")});
    ASSERT_EQ(printed.exitCode, exitStatus::done) << printed.standardError.toStdString();
    const QString png = dir.filePath(QStringLiteral("job.png"));
    const VelkoraPrintRun whole = runVelkoraPrint({QStringLiteral("preview"), job}, QByteArray(),
                                                  environmentWithoutDisplay());
    ASSERT_EQ(whole.exitCode, exitStatus::done) << whole.standardError.toStdString();
    ASSERT_GT(QFileInfo(png).size(), qint64(GetParam().fileSizeLimit));
    ASSERT_TRUE(QFile::remove(png));

    const VelkoraPrintRun run = ResourceLimitedProcess({QStringLiteral("preview"), job}, RLIMIT_FSIZE,
                                                       GetParam().fileSizeLimit, environmentWithoutDisplay())
                                    .run();

    EXPECT_EQ(run.exitCode, exitStatus::output) << run.standardError.toStdString();
    EXPECT_EQ(run.standardError.toStdString(),
              QStringLiteral("velkora-print: cannot write %1: File too large\n").arg(png).toStdString());
    const QStringList left = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    EXPECT_EQ(left, (QStringList{QStringLiteral("job.bin"), QStringLiteral("noise.png")}));
}

INSTANTIATE_TEST_SUITE_P(Drawings, FullDiskDrawing,
                         testing::Values(FullDisk{"NothingWritten", 64, 0}, FullDisk{"LastFlushRefused", 64, 1024},
                                         FullDisk{"CutShortAfterABuffer", 500, 12288}),
                         [](const testing::TestParamInfo<FullDisk> &info) { return std::string(info.param.name); });

} // namespace
