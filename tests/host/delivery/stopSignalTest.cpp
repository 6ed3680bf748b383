// SIGINT or SIGTERM while a job goes to a printer that has taken its first bytes
// and then stopped reading: the host ends at once with the stopped status, after
// saying how much of the job was delivered, not killed by the signal, and at the end
// of a chunk; a network printer sees the connection reset, not closed as after a
// whole job.

#include "exitStatuses.h"
#include "recordingPrinter.h"
#include "testFiles.h"
#include "velkoraPrintProcess.h"

#include <QtCore/QDeadlineTimer>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThread>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <functional>
#include <memory>

#include <fcntl.h>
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
            QRegularExpression(
                QStringLiteral(
                    "^velkora-print: stopped by %1; delivered (\\d+) of (\\d+) chunks "
                    "\\((\\d+) bytes (acknowledged by the printer|handed to the system)\\), the rest not sent\n$")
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

TEST_P(StopSignal, DuringANetworkJobReportsTheDeliveredCount)
{
    QTcpServer printer;
    ASSERT_TRUE(printer.listen(QHostAddress::LocalHost));
    const std::unique_ptr<QProcess> process =
        startVelkoraPrint(job(QStringLiteral("tcp://127.0.0.1:%1").arg(printer.serverPort()), text));
    ASSERT_TRUE(printer.waitForNewConnection(waitMs));
    QTcpSocket *connection = printer.nextPendingConnection();
    // The toolkit stops taking bytes from the system once this much waits unread.
    connection->setReadBufferSize(64 * 1024);
    ASSERT_TRUE(connection->waitForReadyRead(waitMs));

    // After the stop the printer reads again, a little at a time, so that the chunk
    // under way when the socket was full can be finished.
    const int descriptor = int(connection->socketDescriptor());
    bool reset = false;
    stopAndCheck(*process, [&] {
        char bytes[1024];
        if (::recv(descriptor, bytes, sizeof bytes, MSG_DONTWAIT) < 0 && errno == ECONNRESET)
            reset = true;
    });
    EXPECT_TRUE(reset || hostReset(descriptor)) << "a stopped job ended with an orderly close, as a whole job does";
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
