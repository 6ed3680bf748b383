// A network printer on 127.0.0.1, served by the test: what it receives, and what
// the host says when the printer refuses, hangs up or stops reading.

#include "exitStatuses.h"
#include "recordingPrinter.h"
#include "testFiles.h"
#include "velkoraPrintProcess.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtNetwork/QTcpServer>

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>

#include <unistd.h>

namespace {

// Takes the connection and never reads from it, like a printer out of paper.
class StalledPrinter : public QTcpServer
{
public:
    StalledPrinter() { listen(QHostAddress::LocalHost); }
    ~StalledPrinter() override
    {
        for (qintptr descriptor : accepted)
            ::close(int(descriptor));
    }
    QString address() const { return QStringLiteral("tcp://127.0.0.1:%1").arg(serverPort()); }
    int connections() const { return accepted.size(); }
    int connection(int index) const { return int(accepted.at(index)); }

protected:
    void incomingConnection(qintptr descriptor) override { accepted.append(descriptor); }

private:
    QVector<qintptr> accepted;
};

class NetworkPrinter : public testing::Test
{
protected:
    QString file(const QString &name, const QByteArray &bytes)
    {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(writeFile(path, bytes));
        return path;
    }
    // Far more than the socket buffers of both ends hold, so the host is still
    // sending when the printer hangs up or stalls; far more paper, too, than a job
    // may take unless --max-length says so (longJob).
    QString longText() { return file(QStringLiteral("long.txt"), (QByteArray(1000, 'x') + '\n').repeated(lineCount)); }

    static const int lineCount = 30000;
    const QStringList longJob = {QStringLiteral("--max-length"), QStringLiteral("5000")};
    QTemporaryDir dir;
};

TEST_F(NetworkPrinter, ReceivesTheWholeJobInOrder)
{
    QImage picture(300, 200, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb(x % 256, y % 256, (x * y) % 256));
    }
    const QString pictureFile = dir.filePath(QStringLiteral("picture.png"));
    ASSERT_TRUE(picture.save(pictureFile));
    const QString textFile = file(QStringLiteral("receipt.txt"), "Total 12.50\n\xE5\x90\x88\xE8\xAE\xA1\n");

    for (const QStringList &job :
         {QStringList{QStringLiteral("image"), pictureFile}, QStringList{QStringLiteral("text"), textFile}}) {
        const QString jobFile = dir.filePath(QStringLiteral("job.bin"));
        ASSERT_EQ(runVelkoraPrint(job + QStringList{QStringLiteral("--to"), jobFile}).exitCode, 0);
        const QByteArray expected = readFile(jobFile);
        ASSERT_FALSE(expected.isEmpty());

        RecordingPrinter printer;
        ASSERT_TRUE(printer.listen(QHostAddress::LocalHost));
        const VelkoraPrintRun run = runVelkoraPrint(job + QStringList{QStringLiteral("--to"), printer.address()});
        printer.readToTheEnd();

        EXPECT_EQ(run.exitCode, 0) << run.standardError.toStdString();
        EXPECT_EQ(printer.connections, 1);
        EXPECT_TRUE(printer.received == expected) << job.first().toStdString();
    }
}

// A job that fits in the socket buffers has left the host before the printer has
// read it: only the printer's end of the connection tells whether it took the job.
struct PrinterEndCase
{
    const char *name;
    RecordingPrinter::AtTheEnd atTheEnd;
    int exitCode;
    const char *message; // %a stands for the printer's host and port, %c for the job's chunks
};

void PrintTo(const PrinterEndCase &c, std::ostream *out)
{
    *out << c.name;
}

class PrinterEnd : public testing::TestWithParam<PrinterEndCase>
{
};

TEST_P(PrinterEnd, DecidesWhetherASmallJobWasDelivered)
{
    const QByteArray text = "Total 12.50\n\xE5\x90\x88\xE8\xAE\xA1\n";
    const QTemporaryDir dir;
    const QString jobFile = dir.filePath(QStringLiteral("job.bin"));
    const QStringList job = {QStringLiteral("text"), QStringLiteral("--close-timeout"), QStringLiteral("0.5"),
                             QStringLiteral("--to")};
    ASSERT_EQ(runVelkoraPrint(job + QStringList{jobFile}, text).exitCode, 0);
    RecordingPrinter printer(-1, GetParam().atTheEnd);
    ASSERT_TRUE(printer.listen(QHostAddress::LocalHost));

    const VelkoraPrintRun run = runVelkoraPrint(job + QStringList{printer.address()}, text);
    printer.readToTheEnd();

    EXPECT_EQ(run.exitCode, GetParam().exitCode) << run.standardError.toStdString();
    const QString address = printer.address().mid(int(strlen("tcp://")));
    EXPECT_EQ(run.standardError.toStdString(),
              QString::fromUtf8(GetParam().message).replace(QStringLiteral("%a"), address).toStdString());
    EXPECT_TRUE(printer.received == readFile(jobFile));
    EXPECT_EQ(printer.resets, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Printers, PrinterEnd,
    testing::Values(PrinterEndCase{"Closes", RecordingPrinter::AtTheEnd::closes, 0, ""},
                    PrinterEndCase{"ResetsAfterReadingEverything", RecordingPrinter::AtTheEnd::resets,
                                   exitStatus::delivery,
                                   "velkora-print: the printer at %a reset the connection after the job; "
                                   "delivered 4 of 4 chunks (19 bytes acknowledged by the printer's network stack)\n"},
                    PrinterEndCase{"KeepsTheConnectionOpen", RecordingPrinter::AtTheEnd::staysOpen, 0,
                                   "velkora-print: the printer at %a kept the connection open 500 ms after the "
                                   "job's last byte; counted as delivered\n"}),
    [](const testing::TestParamInfo<PrinterEndCase> &info) { return std::string(info.param.name); });

TEST_F(NetworkPrinter, RefusedConnectionIsRetriedThenReported)
{
    quint16 closedPort = 0;
    {
        QTcpServer gone;
        ASSERT_TRUE(gone.listen(QHostAddress::LocalHost));
        closedPort = gone.serverPort();
    }
    const VelkoraPrintRun run = runVelkoraPrint({QStringLiteral("text"), QStringLiteral("--retries"),
                                                 QStringLiteral("2"), QStringLiteral("--to"),
                                                 QStringLiteral("tcp://127.0.0.1:%1").arg(closedPort)},
                                                "OK\n");

    EXPECT_EQ(run.exitCode, exitStatus::delivery);
    EXPECT_EQ(run.standardError,
              QStringLiteral("velkora-print: cannot connect to 127.0.0.1:%1 (3 attempts): Connection refused\n")
                  .arg(closedPort));
}

TEST_F(NetworkPrinter, HangingUpHalfwayIsReportedAndNotSentAgain)
{
    RecordingPrinter printer(1 << 20);
    ASSERT_TRUE(printer.listen(QHostAddress::LocalHost));

    const VelkoraPrintRun run = runVelkoraPrint(QStringList{QStringLiteral("text"), longText(), QStringLiteral("--to"),
                                                            printer.address()}
                                                + longJob);

    EXPECT_EQ(run.exitCode, exitStatus::delivery);
    const QRegularExpressionMatch delivered =
        QRegularExpression(
            QStringLiteral(
                "delivered (\\d+) of (\\d+) chunks \\((\\d+) bytes acknowledged by the printer's network stack\\)"))
            .match(run.standardError);
    ASSERT_TRUE(delivered.hasMatch()) << run.standardError.toStdString();
    EXPECT_EQ(delivered.captured(2).toInt(), 2 * lineCount);
    EXPECT_LT(delivered.captured(1).toInt(), 2 * lineCount);
    // Only what the printer acknowledged counts: a reset carries no acknowledgement of
    // its own, so that may be less than it read. The count against what a printer
    // holds is held where the printer stops reading.
    EXPECT_GT(delivered.captured(3).toLongLong(), 0);
    EXPECT_EQ(printer.connections, 1);
}

// What the printer's system acknowledged is what it holds unread, since it reads
// nothing: the bytes left in the host's own socket buffer are not delivered.
TEST_F(NetworkPrinter, PrinterThatStopsReadingTimesTheWriteOut)
{
    StalledPrinter printer;

    const VelkoraPrintRun run = runVelkoraPrint(QStringList{QStringLiteral("text"), longText(),
                                                            QStringLiteral("--write-timeout"), QStringLiteral("0.5"),
                                                            QStringLiteral("--to"), printer.address()}
                                                + longJob);

    EXPECT_EQ(run.exitCode, exitStatus::delivery);
    const QRegularExpressionMatch delivered =
        QRegularExpression(QStringLiteral("took no data for 500 ms; delivered \\d+ of \\d+ chunks \\((\\d+) bytes "
                                          "acknowledged by the printer's network stack\\), the rest not sent\n$"))
            .match(run.standardError);
    ASSERT_TRUE(delivered.hasMatch()) << run.standardError.toStdString();
    ASSERT_EQ(printer.connections(), 1);
    qint64 held = 0;
    EXPECT_TRUE(hostReset(printer.connection(0), &held))
        << "a failed job ended with an orderly close, as a whole job does";
    const qint64 lineChunk = 1002;
    EXPECT_LE(delivered.captured(1).toLongLong(), held);
    EXPECT_GT(delivered.captured(1).toLongLong() + lineChunk, held);
}

} // namespace
