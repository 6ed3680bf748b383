// SIGINT or SIGTERM while a job goes to a printer that has taken its first bytes and
// reads slowly or not at all: the host ends with the stopped status, after saying how
// much of the job was delivered, not killed by the signal, and at the end of a chunk,
// at the printer too.

#include "exitStatuses.h"
#include "testFiles.h"
#include "velkoraPrintProcess.h"

#include <QtCore/QDeadlineTimer>
#include <QtCore/QElapsedTimer>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThread>
#include <QtGui/QImage>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <functional>
#include <memory>

#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const int waitMs = 60000;

class StopSignal : public testing::TestWithParam<int>
{
protected:
    void SetUp() override
    {
        text = dir.filePath(QStringLiteral("long.txt"));
        // Far more than the socket buffers of both ends hold.
        ASSERT_TRUE(writeFile(text, (QByteArray(1000, 'x') + '\n').repeated(30000)));
        longLines = dir.filePath(QStringLiteral("long-lines.txt"));
        // Lines longer than a pipe writes at once, so that a full pipe takes part of one.
        ASSERT_TRUE(writeFile(longLines, (QByteArray(longLine, 'x') + '\n').repeated(200)));
    }
    QStringList job(const QString &destination, const QString &input) const
    {
        return {QStringLiteral("text"), input, QStringLiteral("--to"), destination, QStringLiteral("--max-length"),
                QStringLiteral("5000")};
    }
    // Once the printer has bytes the job is under way: stops it and checks the end;
    // whileEnding runs until the process has ended.
    void stopAndCheck(
        QProcess &process, const std::function<void()> &whileEnding = [] {}, qint64 *deliveredBytes = nullptr)
    {
        ::kill(pid_t(process.processId()), GetParam());
        for (QDeadlineTimer guard(waitMs); !process.waitForFinished(10) && !guard.hasExpired();)
            whileEnding();
        ASSERT_EQ(process.state(), QProcess::NotRunning);
        const QString errors = QString::fromLocal8Bit(process.readAllStandardError());
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), exitStatus::stopped) << errors.toStdString();
        const QRegularExpressionMatch delivered =
            QRegularExpression(QStringLiteral("^velkora-print: stopped by %1; delivered (\\d+) of (\\d+) chunks "
                                              "\\((\\d+) bytes (acknowledged by the printer's network stack|handed to "
                                              "the system)\\), the rest not sent\n$")
                                   .arg(GetParam() == SIGINT ? QStringLiteral("SIGINT") : QStringLiteral("SIGTERM")))
                .match(errors);
        ASSERT_TRUE(delivered.hasMatch()) << errors.toStdString();
        EXPECT_GT(delivered.captured(1).toInt(), 0);
        EXPECT_LT(delivered.captured(1).toInt(), delivered.captured(2).toInt());
        if (deliveredBytes)
            *deliveredBytes = delivered.captured(3).toLongLong();
    }

    static const int longLine = 10000;
    QTemporaryDir dir;
    QString text;
    QString longLines;
};

// A printer that reads a set number of bytes a second through a small receive buffer:
// when the stop comes, the host's system still holds part of the job, which ends
// inside a chunk wherever the socket was full.
class SlowPrinter
{
public:
    static const int bytesPerTick = 4096;
    static const int tickMs = 10;

    SlowPrinter()
    {
        listening = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const int small = 4096;
        ::setsockopt(listening, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
        sockaddr_in address = {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (::bind(listening, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0
            && ::listen(listening, 1) == 0
            && ::getsockname(listening, reinterpret_cast<sockaddr *>(&address), &size) == 0)
            port = ntohs(address.sin_port);
    }
    ~SlowPrinter()
    {
        ::close(connection);
        ::close(listening);
    }
    QString address() const { return QStringLiteral("tcp://127.0.0.1:%1").arg(port); }
    bool accept()
    {
        pollfd watched = {listening, POLLIN, 0};
        if (::poll(&watched, 1, waitMs) != 1)
            return false;
        connection = ::accept4(listening, nullptr, nullptr, SOCK_CLOEXEC);
        return connection >= 0;
    }
    // One tick's bytes, once their time has come; false once the host has ended.
    bool readOnce()
    {
        if (ending != Ending::none)
            return false;
        if (!clock.isValid())
            clock.start();
        if (clock.elapsed() < ticks * tickMs)
            QThread::msleep(ulong(ticks * tickMs - clock.elapsed()));
        ++ticks;
        pollfd watched = {connection, POLLIN, 0};
        if (::poll(&watched, 1, tickMs) != 1)
            return true;
        char bytes[bytesPerTick];
        const ssize_t got = ::recv(connection, bytes, sizeof bytes, MSG_DONTWAIT);
        if (got > 0)
            received += got;
        else if (got == 0)
            ending = Ending::closed;
        else if (errno == ECONNRESET)
            ending = Ending::reset;
        return ending == Ending::none;
    }

    enum class Ending { none, closed, reset };
    quint16 port = 0;
    qint64 received = 0;
    Ending ending = Ending::none;

private:
    int listening = -1;
    int connection = -1;
    QElapsedTimer clock;
    qint64 ticks = 0;
};

// The stopped job ends where a chunk ends at the printer: what the system held is let go
// to it, and the connection closed; the count is what the printer took.
TEST_P(StopSignal, DuringANetworkJobEndsOnAWholeChunkAtThePrinter)
{
    const QString picture = dir.filePath(QStringLiteral("tall.png"));
    QImage tall(576, 70000, QImage::Format_Mono);
    tall.fill(0);
    for (int y = 0; y < tall.height(); y += 3)
        std::memset(tall.scanLine(y), 0x5A, size_t(tall.bytesPerLine()));
    ASSERT_TRUE(tall.save(picture, "PNG"));
    const struct
    {
        QStringList arguments;
        qint64 cycle;
        QVector<qint64> ends;
    } jobs[] = {
        {{QStringLiteral("image"), picture}, 76, {0}},
        {{QStringLiteral("text"), text}, 1002, {0, 1000}},
    };
    for (const auto &job : jobs) {
        SCOPED_TRACE(job.arguments.first().toStdString());
        SlowPrinter printer;
        ASSERT_NE(printer.port, 0);
        const std::unique_ptr<QProcess> process =
            startVelkoraPrint(job.arguments
                              + QStringList{QStringLiteral("--to"), printer.address(), QStringLiteral("--max-length"),
                                            QStringLiteral("5000"), QStringLiteral("--write-timeout"),
                                            QStringLiteral("60")});
        ASSERT_TRUE(printer.accept());
        // Well into the job, a little at a time.
        for (QDeadlineTimer guard(waitMs); printer.received < 100000 && !guard.hasExpired();)
            ASSERT_TRUE(printer.readOnce());

        qint64 delivered = -1;
        stopAndCheck(
            *process, [&] { printer.readOnce(); }, &delivered);
        for (QDeadlineTimer guard(waitMs); printer.readOnce() && !guard.hasExpired();)
            ;
        EXPECT_EQ(printer.ending, SlowPrinter::Ending::closed) << "the printer did not see an orderly close";
        EXPECT_EQ(printer.received, delivered);
        EXPECT_TRUE(job.ends.contains(printer.received % job.cycle))
            << "the printer got part of a chunk: " << printer.received << " bytes";
    }
}

TEST_P(StopSignal, DuringADeviceJobReportsTheDeliveredCount)
{
    const QString pipe = dir.filePath(QStringLiteral("printer"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const int readEnd = ::open(QFile::encodeName(pipe).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(readEnd, 0);
    const std::unique_ptr<QProcess> process = startVelkoraPrint(job(pipe, longLines));
    // Waits for the first bytes, reads no more until the stop, then all that comes: the
    // job ends where a chunk does, not where the pipe was full.
    char byte = 0;
    for (QDeadlineTimer guard(waitMs); ::read(readEnd, &byte, 1) != 1 && !guard.hasExpired();)
        QThread::msleep(10);
    qint64 received = 1;
    const auto readAll = [&] {
        char bytes[65536];
        for (ssize_t got; (got = ::read(readEnd, bytes, sizeof bytes)) > 0;)
            received += got;
    };

    qint64 delivered = -1;
    stopAndCheck(*process, readAll, &delivered);
    readAll();
    EXPECT_EQ(received, delivered);
    // A line is two chunks: its characters, then CR LF.
    const qint64 intoLine = received % (longLine + 2);
    EXPECT_TRUE(intoLine == 0 || intoLine == longLine) << "the job ended inside a chunk: " << received;
    ::close(readEnd);
}

// A job file is made as its text comes: a stop while no more comes down the pipe, and
// none has ended it, ends the job all the same, and leaves no job file behind.
TEST_P(StopSignal, WhileTheInputKeepsTheJobWaitingEndsIt)
{
    const QString jobFile = dir.filePath(QStringLiteral("job.bin"));
    const std::unique_ptr<QProcess> process = startVelkoraPrint(job(jobFile, QStringLiteral("-")));
    ASSERT_TRUE(process->waitForStarted(waitMs));
    process->write("a first line\n");
    ASSERT_TRUE(process->waitForBytesWritten(waitMs));
    // The job file is begun, unnamed in its folder until it is whole, once the text is
    // under way.
    const auto jobFileBegun = [&] {
        const QDir descriptors(QStringLiteral("/proc/%1/fd").arg(process->processId()));
        for (const QFileInfo &descriptor : descriptors.entryInfoList(QDir::Files | QDir::System))
            if (descriptor.symLinkTarget().startsWith(dir.path()))
                return true;
        return false;
    };
    for (QDeadlineTimer guard(waitMs); !jobFileBegun() && !guard.hasExpired();)
        QThread::msleep(10);
    ASSERT_TRUE(jobFileBegun());

    ::kill(pid_t(process->processId()), GetParam());
    ASSERT_TRUE(process->waitForFinished(waitMs)) << "a stop did not end a job waiting for its input";
    EXPECT_EQ(process->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process->exitCode(), exitStatus::stopped);
    EXPECT_EQ(process->readAllStandardError().toStdString(),
              GetParam() == SIGINT ? "velkora-print: stopped by SIGINT\n" : "velkora-print: stopped by SIGTERM\n");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList({QStringLiteral("long-lines.txt"), QStringLiteral("long.txt")}));
}

INSTANTIATE_TEST_SUITE_P(Signals, StopSignal, testing::Values(SIGINT, SIGTERM),
                         [](const testing::TestParamInfo<int> &info) {
                             return std::string(info.param == SIGINT ? "SIGINT" : "SIGTERM");
                         });

} // namespace
