// A pseudo-terminal pair standing in for a printer on a serial line, and for a
// printer device written to directly.

#include "exitStatuses.h"
#include "testFiles.h"
#include "velkoraPrintProcess.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QSocketNotifier>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace {

// The printer's end of the line is the master; the host opens the slave by name.
class PseudoTerminal
{
public:
    PseudoTerminal()
    {
        char name[256] = {};
        if (openpty(&master, &slave, name, nullptr, nullptr) != 0)
            return;
        slaveName = QString::fromLocal8Bit(name);
        termios raw = {};
        tcgetattr(slave, &raw);
        cfmakeraw(&raw);
        tcsetattr(slave, TCSANOW, &raw);
        fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
        reader.reset(new QSocketNotifier(master, QSocketNotifier::Read));
        QObject::connect(reader.data(), &QSocketNotifier::activated, [this] { drain(); });
    }
    ~PseudoTerminal()
    {
        reader.reset();
        ::close(slave);
        ::close(master);
    }
    PseudoTerminal(const PseudoTerminal &) = delete;
    PseudoTerminal &operator=(const PseudoTerminal &) = delete;

    // Like a printer out of paper: what comes stays in the line until drain().
    void stopReading() { reader->setEnabled(false); }

    void drain()
    {
        char buffer[4096];
        for (ssize_t got; (got = ::read(master, buffer, sizeof buffer)) > 0;)
            received.append(buffer, int(got));
    }

    int master = -1;
    int slave = -1;
    QString slaveName;
    QByteArray received;

private:
    QScopedPointer<QSocketNotifier> reader;
};

// The jobs here take more paper than a job may by default, and their text holds the
// flow-control bytes XON and XOFF, sent as they are.
const QStringList longJob = {QStringLiteral("--max-length"), QStringLiteral("1000"), QStringLiteral("--raw")};

QByteArray jobFor(const QString &textFile, const QTemporaryDir &dir)
{
    const QString jobFile = dir.filePath(QStringLiteral("job.bin"));
    EXPECT_EQ(runVelkoraPrint(QStringList{QStringLiteral("text"), textFile, QStringLiteral("--to"), jobFile} + longJob)
                  .exitCode,
              0);
    return readFile(jobFile);
}

class SerialPrinter : public testing::TestWithParam<const char *>
{
};

// Line breaks, zero bytes and the XON/XOFF bytes all arrive unchanged.
TEST_P(SerialPrinter, ReceivesTheWholeJobInOrder)
{
    QTemporaryDir dir;
    const QString textFile = dir.filePath(QStringLiteral("receipt.txt"));
    QByteArray text;
    for (int i = 0; i < 500; ++i)
        text += QByteArray("\xE5\x90\x88\xE8\xAE\xA1 \x11\x13 line ") + QByteArray::number(i) + "\r\n";
    ASSERT_TRUE(writeFile(textFile, text));
    const QByteArray expected = jobFor(textFile, dir);
    PseudoTerminal line;
    ASSERT_FALSE(line.slaveName.isEmpty());

    const VelkoraPrintRun run =
        runVelkoraPrint(QStringList{QStringLiteral("text"), textFile, QStringLiteral("--to"),
                                    QStringLiteral("serial:%1?%2").arg(line.slaveName, QLatin1String(GetParam()))}
                        + longJob);
    line.drain();

    EXPECT_EQ(run.exitCode, 0) << run.standardError.toStdString();
    EXPECT_TRUE(line.received == expected) << line.received.size() << " of " << expected.size() << " bytes";
}

INSTANTIATE_TEST_SUITE_P(Settings, SerialPrinter,
                         testing::Values("baud=9600&flow=none", "baud=115200&flow=rtscts", "baud=38400&flow=xonxoff",
                                         "baud=19200"),
                         [](const testing::TestParamInfo<const char *> &info) {
                             std::string name = info.param;
                             for (char &c : name)
                                 c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

TEST(DevicePrinter, ReceivesTheWholeJobInOrder)
{
    QTemporaryDir dir;
    const QString textFile = dir.filePath(QStringLiteral("receipt.txt"));
    ASSERT_TRUE(writeFile(textFile, QByteArray("OK\n\xE4\xB8\xAD\n").repeated(2000)));
    const QByteArray expected = jobFor(textFile, dir);
    PseudoTerminal device;
    ASSERT_FALSE(device.slaveName.isEmpty());

    const VelkoraPrintRun run = runVelkoraPrint(QStringList{QStringLiteral("text"), textFile, QStringLiteral("--to"),
                                                            device.slaveName}
                                                + longJob);
    device.drain();

    EXPECT_EQ(run.exitCode, 0) << run.standardError.toStdString();
    EXPECT_TRUE(device.received == expected) << device.received.size() << " of " << expected.size() << " bytes";
}

// A printer that takes nothing: the count is what left the host for the line, which
// the printer's end then holds, short of at most the chunk under way.
TEST(SerialPrinterThatStopsReading, CountsWhatWentDownTheLine)
{
    QTemporaryDir dir;
    const QString textFile = dir.filePath(QStringLiteral("long.txt"));
    ASSERT_TRUE(writeFile(textFile, (QByteArray(1000, 'x') + '\n').repeated(2000)));
    PseudoTerminal line;
    ASSERT_FALSE(line.slaveName.isEmpty());
    line.stopReading();

    const VelkoraPrintRun run = runVelkoraPrint(QStringList{QStringLiteral("text"), textFile,
                                                            QStringLiteral("--write-timeout"), QStringLiteral("0.5"),
                                                            QStringLiteral("--to"),
                                                            QStringLiteral("serial:%1?baud=115200").arg(line.slaveName)}
                                                + longJob);
    line.drain();

    EXPECT_EQ(run.exitCode, exitStatus::delivery) << run.standardError.toStdString();
    const QRegularExpressionMatch delivered =
        QRegularExpression(QStringLiteral("took no data for 500 ms; delivered \\d+ of 4000 chunks \\((\\d+) bytes "
                                          "sent down the line\\), the rest not sent\n$"))
            .match(run.standardError);
    ASSERT_TRUE(delivered.hasMatch()) << run.standardError.toStdString();
    const qint64 lineChunk = 1000;
    EXPECT_LE(delivered.captured(1).toLongLong(), line.received.size());
    EXPECT_GT(delivered.captured(1).toLongLong() + lineChunk, line.received.size());
}

} // namespace
