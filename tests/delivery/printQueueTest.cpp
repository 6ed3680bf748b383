// printer:NAME on a real CUPS scheduler of the test's own: a raw queue whose device is a
// printer the test serves on 127.0.0.1. The scheduler answers the job as taken before
// its device has it, so what counts is what the device received.

#include "exitStatuses.h"
#include "recordingPrinter.h"
#include "scheduler.h"
#include "serverBin.h"
#include "testFiles.h"
#include "velkoraPrintProcess.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDeadlineTimer>
#include <QtCore/QTemporaryDir>
#include <QtNetwork/QTcpServer>

#include <gtest/gtest.h>

namespace {

// Bounds for a scheduler that hangs, not measures of speed.
const int hungJobMs = 90000;

class PrintQueue : public testing::Test
{
protected:
    void SetUp() override
    {
        // The backend runs as the scheduler's user, who must reach it in the folder.
        ASSERT_TRUE(folder.isValid() && openToAll(folder.path()));
        ASSERT_TRUE(printer.listen(QHostAddress::LocalHost));
        const QString started = scheduler.start();
        ASSERT_TRUE(started.isEmpty()) << started.toStdString();
        const ProgramRun added = scheduler.command(QStringLiteral("lpadmin"),
                                                   {QStringLiteral("-p"), QStringLiteral("q"), QStringLiteral("-E"),
                                                    QStringLiteral("-v"),
                                                    QStringLiteral("socket://127.0.0.1:%1").arg(printer.serverPort()),
                                                    QStringLiteral("-m"), QStringLiteral("raw")});
        ASSERT_EQ(added.exitCode, 0) << added.standardError.toStdString() << scheduler.errorLog().toStdString();
        environment.insert(QStringLiteral("CUPS_SERVER"), scheduler.address());
    }

    // Until the device has hung up on the job, its last byte read.
    bool deviceHasTheJob()
    {
        const QDeadlineTimer deadline(hungJobMs);
        while (printer.hangUps == 0 && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 200);
        printer.readToTheEnd();
        return printer.hangUps > 0;
    }

    QTemporaryDir folder;
    Scheduler scheduler{folder.filePath(QStringLiteral("cups"))};
    RecordingPrinter printer;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
};

TEST_F(PrintQueue, DeviceReceivesTheJobByteForByte)
{
    QByteArray job;
    for (int round = 0; round < 64; ++round)
        for (int value = 0; value < 256; ++value)
            job.append(char(value));
    const QString jobFile = folder.filePath(QStringLiteral("all-bytes.bin"));
    ASSERT_TRUE(writeFile(jobFile, job));

    const VelkoraPrintRun sent = runVelkoraPrint({QStringLiteral("send"), QStringLiteral("--raw"), jobFile,
                                                  QStringLiteral("--to"), QStringLiteral("printer:q")},
                                                 QByteArray(), environment);
    ASSERT_EQ(sent.exitCode, exitStatus::done) << sent.standardError.toStdString();
    ASSERT_TRUE(deviceHasTheJob()) << scheduler.errorLog().toStdString();
    EXPECT_EQ(printer.connections, 1);
    EXPECT_TRUE(printer.received == job) << printer.received.size() << " bytes received of " << job.size();
}

// A blank line is a chunk of no bytes; the upload to the scheduler is chunked, where a
// write of no bytes would end it and the scheduler would cancel the job.
TEST_F(PrintQueue, ReceiptWithBlankLinesPrintsWhole)
{
    const VelkoraPrintRun sent = runVelkoraPrint({QStringLiteral("text"), QStringLiteral("--to"),
                                                  QStringLiteral("printer:q")},
                                                 "Total 12.00\n\n\nThank you\n\n", environment);
    ASSERT_EQ(sent.exitCode, exitStatus::done) << sent.standardError.toStdString();
    EXPECT_EQ(sent.standardError, QString());
    ASSERT_TRUE(deviceHasTheJob()) << scheduler.errorLog().toStdString();
    EXPECT_EQ(printer.received, QByteArray("Total 12.00\r\n\r\n\r\nThank you\r\n\r\n"));
}

TEST_F(PrintQueue, MissingQueueIsRefusedWithTheSystemsReason)
{
    const VelkoraPrintRun sent = runVelkoraPrint({QStringLiteral("text"), QStringLiteral("--to"),
                                                  QStringLiteral("printer:nowhere")},
                                                 "Total 12.50\n", environment);
    EXPECT_EQ(sent.exitCode, exitStatus::delivery);
    EXPECT_TRUE(sent.standardError.startsWith(QStringLiteral("velkora-print: cannot print to the queue nowhere: ")))
        << sent.standardError.toStdString();
    EXPECT_EQ(sent.standardError.count(QLatin1Char('\n')), 1) << sent.standardError.toStdString();
    EXPECT_EQ(printer.connections, 0);
}

TEST_F(PrintQueue, ListPrintersListsTheQueue)
{
    const VelkoraPrintRun listed = runVelkoraPrint({QStringLiteral("--list-printers")}, QByteArray(), environment);
    EXPECT_EQ(listed.exitCode, exitStatus::done) << listed.standardError.toStdString();
    EXPECT_EQ(listed.standardOutput, "q\n");
}

// A scheduler that takes the request and never answers: the job fails within the write
// timeout, before anything of it is sent.
TEST(PrintQueueOfAStalledScheduler, FailsWithinTheWriteTimeout)
{
    RecordingPrinter silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("CUPS_SERVER"), QStringLiteral("127.0.0.1:%1").arg(silent.serverPort()));
    const VelkoraPrintRun sent = runVelkoraPrint({QStringLiteral("text"), QStringLiteral("--to"),
                                                  QStringLiteral("printer:q"), QStringLiteral("--write-timeout"),
                                                  QStringLiteral("1")},
                                                 "Total 12.50\n", environment);
    EXPECT_EQ(sent.exitCode, exitStatus::delivery);
    EXPECT_EQ(sent.standardError.toStdString(),
              "velkora-print: cannot print to the queue q: no answer within 1000 ms\n");
    EXPECT_GE(silent.connections, 1);
}

// No print system at the address CUPS_SERVER gives: a port of 127.0.0.1 that was just
// free, on which nothing listens. The library's "Host is down" would send the user to a
// machine that is up.
TEST(PrintQueueOfNoScheduler, SaysThatNoPrintSystemAnswers)
{
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const QString server = QStringLiteral("127.0.0.1:%1").arg(closed.serverPort());
    closed.close();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("CUPS_SERVER"), server);
    const std::string expected = "velkora-print: cannot reach the print system at " + server.toStdString()
                                 + ": no print system answers at that address\n";
    const VelkoraPrintRun sent = runVelkoraPrint({QStringLiteral("text"), QStringLiteral("--to"),
                                                  QStringLiteral("printer:q")},
                                                 "Total 12.50\n", environment);
    EXPECT_EQ(sent.exitCode, exitStatus::delivery);
    EXPECT_EQ(sent.standardError.toStdString(), expected);
    const VelkoraPrintRun listed = runVelkoraPrint({QStringLiteral("--list-printers")}, QByteArray(), environment);
    EXPECT_EQ(listed.exitCode, exitStatus::delivery);
    EXPECT_EQ(listed.standardError.toStdString(), expected);
}

} // namespace
