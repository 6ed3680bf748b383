// A named pipe as the destination, with a reader that never comes, one that never
// reads, and one that reads a little and goes: each ends within the write timeout
// with one line, the transport status and, once anything went, the delivered count.
// And how many writes a job of small chunks takes.

#include "exitStatuses.h"
#include "testFiles.h"
#include "velkoraPrintProcess.h"
#include "withoutDisplay.h"

#include <QtCore/QDeadlineTimer>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QSocketNotifier>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThread>
#include <QtGui/QImage>

#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <ostream>
#include <string>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

enum class Reader { none, neverReads, readsAndCloses };

struct PipeCase
{
    const char *name;
    Reader reader;
    std::string message; // a pattern, %p standing for the pipe
};

// A full pipe may have taken part of a run of chunks, and so part of one.
const std::string partOfAChunk = "( after \\d+ of the chunk's \\d+ bytes)?; delivered ";

void PrintTo(const PipeCase &c, std::ostream *out)
{
    *out << c.name;
}

// Reads what comes until it has enough, then closes its end.
class LeavingReader
{
public:
    LeavingReader(int descriptor, qint64 enough) : descriptor(descriptor), notifier(descriptor, QSocketNotifier::Read)
    {
        QObject::connect(&notifier, &QSocketNotifier::activated, [this, enough] {
            char bytes[4096];
            const ssize_t got = ::read(this->descriptor, bytes, sizeof bytes);
            if (got > 0)
                received += got;
            if (got <= 0 || received >= enough) {
                notifier.setEnabled(false);
                ::close(this->descriptor);
            }
        });
    }

    qint64 received = 0;

private:
    int descriptor;
    QSocketNotifier notifier;
};

class NamedPipe : public testing::TestWithParam<PipeCase>
{
};

TEST_P(NamedPipe, EndsWithinTheWriteTimeoutAndSaysHowFarTheJobGot)
{
    const QTemporaryDir dir;
    const QString pipe = dir.filePath(QStringLiteral("printer"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString text = dir.filePath(QStringLiteral("long.txt"));
    // Far more than a pipe holds.
    ASSERT_TRUE(writeFile(text, (QByteArray(1000, 'x') + '\n').repeated(2000)));
    int readEnd = -1;
    std::unique_ptr<LeavingReader> leaving;
    if (GetParam().reader != Reader::none) {
        readEnd = ::open(QFile::encodeName(pipe).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        ASSERT_GE(readEnd, 0);
    }
    if (GetParam().reader == Reader::readsAndCloses)
        leaving = std::make_unique<LeavingReader>(readEnd, 100000);

    const VelkoraPrintRun run = runVelkoraPrint({QStringLiteral("text"), text, QStringLiteral("--to"), pipe,
                                                 QStringLiteral("--write-timeout"), QStringLiteral("0.5"),
                                                 QStringLiteral("--max-length"), QStringLiteral("1000")});
    if (GetParam().reader == Reader::neverReads)
        ::close(readEnd);

    EXPECT_EQ(run.exitCode, exitStatus::delivery) << run.standardError.toStdString();
    const QRegularExpression message(
        QString::fromStdString(GetParam().message).replace(QStringLiteral("%p"), QRegularExpression::escape(pipe)));
    EXPECT_TRUE(run.standardError.contains(message)) << run.standardError.toStdString();
    EXPECT_EQ(run.standardError.count(QLatin1Char('\n')), 1) << run.standardError.toStdString();
    struct stat info;
    ASSERT_EQ(::stat(QFile::encodeName(pipe).constData(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode)) << "the pipe was replaced by a file";
}

INSTANTIATE_TEST_SUITE_P(
    Readers, NamedPipe,
    testing::Values(PipeCase{"NobodyOpensIt", Reader::none,
                             "cannot write to %p: nothing opened the pipe for reading within 500 ms"},
                    PipeCase{"ReaderNeverReads", Reader::neverReads, "%p took no data for 500 ms" + partOfAChunk},
                    PipeCase{"ReaderReadsALittleAndLeaves", Reader::readsAndCloses,
                             "cannot write to %p: Broken pipe" + partOfAChunk}),
    [](const testing::TestParamInfo<PipeCase> &info) { return std::string(info.param.name); });

// A picture's dot lines are 76-byte chunks; they go out in runs of 64 KiB, not a
// system call each. Counted while the pipe, full, holds the job back.
TEST(PipeWrites, GoInRunsNotChunkByChunk)
{
    const QTemporaryDir dir;
    const QString pipe = dir.filePath(QStringLiteral("printer"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    QImage picture(576, 3000, QImage::Format_Mono);
    picture.fill(0);
    const QString pictureFile = dir.filePath(QStringLiteral("tall.png"));
    ASSERT_TRUE(picture.save(pictureFile));
    const int readEnd = ::open(QFile::encodeName(pipe).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(readEnd, 0);

    const std::unique_ptr<QProcess> process = startVelkoraPrint({QStringLiteral("image"), pictureFile,
                                                                 QStringLiteral("--to"), pipe});
    int held = 0;
    for (QDeadlineTimer guard(60000); held < 60000 && !guard.hasExpired(); QThread::msleep(10))
        ::ioctl(readEnd, FIONREAD, &held);
    ASSERT_GE(held, 60000);
    QFile io(QStringLiteral("/proc/%1/io").arg(process->processId()));
    ASSERT_TRUE(io.open(QIODevice::ReadOnly));
    const QRegularExpressionMatch writes = QRegularExpression(QStringLiteral("^syscw: (\\d+)$"),
                                                              QRegularExpression::MultilineOption)
                                               .match(QString::fromLatin1(io.readAll()));
    ASSERT_TRUE(writes.hasMatch());
    EXPECT_LT(writes.captured(1).toInt(), 100) << "write calls for " << held << " bytes";

    ::kill(pid_t(process->processId()), SIGTERM);
    ASSERT_TRUE(process->waitForFinished(60000));
    ::close(readEnd);
}

// Standard output the write end of a pipe of the test's, as a shell's | gives it.
class PipedProcess : public VelkoraPrintProcess
{
public:
    PipedProcess(const QStringList &arguments, int writeEnd)
        : VelkoraPrintProcess(arguments, environmentWithoutDisplay())
        , writeEnd(writeEnd)
    {
    }

protected:
    void setupChildProcess() override { ::dup2(writeEnd, STDOUT_FILENO); }

private:
    int writeEnd;
};

// A drawing or a text on standard output whose reader reads a little and goes
// (preview ... | head -c 10): the output failure says that the reader closed it.
TEST(StandardOutput, ClosedByItsReaderIsSaidSo)
{
    const QTemporaryDir dir;
    const QString job = dir.filePath(QStringLiteral("lines.bin"));
    // Far more, drawn or as text, than a pipe holds.
    ASSERT_TRUE(writeFile(job, QByteArray("Total 12.00\r\n").repeated(20000)));
    for (const QStringList &preview :
         {QStringList{QStringLiteral("--png"), QStringLiteral("-")}, QStringList{QStringLiteral("--text")}}) {
        SCOPED_TRACE(preview.join(QLatin1Char(' ')).toStdString());
        int ends[2];
        ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0);
        PipedProcess process(QStringList{QStringLiteral("preview"), job} + preview, ends[1]);
        process.start();
        ASSERT_TRUE(process.waitForStarted(60000));
        ::close(ends[1]);
        char first[10];
        EXPECT_EQ(::read(ends[0], first, sizeof first), ssize_t(sizeof first));
        ::close(ends[0]);
        ASSERT_TRUE(process.waitForFinished(60000));
        EXPECT_EQ(process.exitCode(), exitStatus::output);
        EXPECT_EQ(process.readAllStandardError().toStdString(),
                  "velkora-print: cannot write standard output: the reader closed it (broken pipe)\n");
    }
}

} // namespace
