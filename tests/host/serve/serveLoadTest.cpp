// velkora-print serve under a busy network: many connections at once, idle ones under a
// low file-handle limit, and two servers on one folder. Every job a client sent whole
// is saved whole.

#include "exitStatuses.h"
#include "jobsAtOnce.h"
#include "servingProcess.h"
#include "testFiles.h"
#include "withoutDisplay.h"

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtNetwork/QTcpSocket>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

QStringList serving(const QString &jobs, const QStringList &more = {})
{
    return QStringList{QStringLiteral("--listen"), QStringLiteral("127.0.0.1:0"), QStringLiteral("--dir"), jobs} + more;
}

QList<QByteArray> numberedJobs(int count)
{
    QList<QByteArray> jobs;
    for (int n = 1; n <= count; ++n)
        jobs << numberedJob(n);
    std::sort(jobs.begin(), jobs.end());
    return jobs;
}

class ServeUnderLoad : public testing::Test
{
protected:
    QString jobs() const { return folder.filePath(QStringLiteral("jobs")); }
    QStringList filesIn(const QString &filter) const { return QDir(jobs()).entryList({filter}, QDir::Files); }

    QTemporaryDir folder;
};

} // namespace

// More connections at once than QTcpServer's queue of 50 holds, and than the default cap.
TEST_F(ServeUnderLoad, SavesEveryJobOfTwoHundredConnectionsAtOnceByteForByte)
{
    const int connections = 200;
    Server server(serving(jobs(), {QStringLiteral("--max-connections"), QStringLiteral("256")}));
    const quint16 port = server.port();
    ASSERT_NE(port, 0) << server.log.toStdString();

    const QList<QByteArray> sent = numberedJobs(connections);
    ASSERT_TRUE(sendAtOnce({port}, sent));
    ASSERT_TRUE(server.waitForSaved(connections)) << server.log.toStdString();
    EXPECT_EQ(savedJobs(jobs()), sent);
    EXPECT_TRUE(filesIn(QStringLiteral("*.partial.*")).isEmpty()) << server.log.toStdString();
}

// Idle connections fill every place the file-handle limit leaves, and a real job waits in
// the system's queue until one frees, rather than fail or vanish.
TEST_F(ServeUnderLoad, IdleConnectionsUnderALowFileHandleLimitLeaveARealJobWhole)
{
    const rlim_t descriptorLimit = 64;
    const int idleConnections = 150;
    Server server(serving(jobs(), {QStringLiteral("--idle-timeout"), QStringLiteral("0.2")}), RLIMIT_NOFILE,
                  descriptorLimit);
    const quint16 port = server.port();
    ASSERT_NE(port, 0) << server.log.toStdString();
    EXPECT_TRUE(server.log.contains(QStringLiteral("for the file-handle limit of %1").arg(descriptorLimit)))
        << server.log.toStdString();

    std::vector<std::unique_ptr<QTcpSocket>> idle;
    for (int i = 0; i < idleConnections; ++i) {
        idle.push_back(std::make_unique<QTcpSocket>());
        idle.back()->connectToHost(QStringLiteral("127.0.0.1"), port);
        ASSERT_TRUE(idle.back()->waitForConnected(hungMs)) << i;
    }
    const QByteArray text = "收据 Receipt No. 42\n";
    const VelkoraPrintRun real = sendText(port, text);
    ASSERT_EQ(real.exitCode, 0) << real.standardError.toStdString();
    const QByteArray expected = runWithoutDisplay({QStringLiteral("text"), QStringLiteral("-")}, text).standardOutput;

    ASSERT_TRUE(server.waitForDrawn(1)) << server.log.toStdString();
    EXPECT_EQ(readFile(QDir(jobs()).filePath(QStringLiteral("000001.bin"))), expected);
    EXPECT_EQ(filesIn(QStringLiteral("*")), (QStringList{QStringLiteral("000001.bin"), QStringLiteral("000001.png")}));
    EXPECT_FALSE(server.log.contains(QStringLiteral("Too many open files"))) << server.log.toStdString();
    EXPECT_FALSE(server.log.contains(QStringLiteral("lost"))) << server.log.toStdString();
}

// Both start numbering at the same place: each collision takes the next free number.
TEST_F(ServeUnderLoad, TwoServersOnOneFolderSaveEveryJob)
{
    const int jobCount = 80;
    Server first(serving(jobs()));
    Server second(serving(jobs()));
    const QVector<quint16> ports = {first.port(), second.port()};
    ASSERT_NE(ports.at(0), 0) << first.log.toStdString();
    ASSERT_NE(ports.at(1), 0) << second.log.toStdString();

    const QList<QByteArray> sent = numberedJobs(jobCount);
    ASSERT_TRUE(sendAtOnce(ports, sent));
    ASSERT_TRUE(first.waitForSaved(jobCount / 2)) << first.log.toStdString();
    ASSERT_TRUE(second.waitForSaved(jobCount / 2)) << second.log.toStdString();
    EXPECT_EQ(savedJobs(jobs()), sent);
    EXPECT_EQ(filesIn(QStringLiteral("*.bin")).size(), jobCount);
    EXPECT_TRUE(filesIn(QStringLiteral("*.receiving")).isEmpty());
    EXPECT_TRUE(filesIn(QStringLiteral("*.partial.*")).isEmpty());
}

// At the cap a further client waits in the system's queue, its bytes unread, and is taken
// once a place frees: its job is received only after the one before it has ended.
TEST_F(ServeUnderLoad, AtTheCapTheNextClientWaitsItsTurn)
{
    Server server(serving(jobs(), {QStringLiteral("--max-connections"), QStringLiteral("1")}));
    const quint16 port = server.port();
    ASSERT_NE(port, 0) << server.log.toStdString();

    QTcpSocket first;
    ASSERT_TRUE(connectAndSend(first, port, "first\r\n"));
    ASSERT_TRUE(server.waitForFile(QDir(jobs()).filePath(QStringLiteral("000001.receiving"))))
        << server.log.toStdString();

    QTcpSocket second;
    ASSERT_TRUE(connectAndSend(second, port, "second\r\n"));
    second.disconnectFromHost();

    first.write("more\r\n");
    ASSERT_TRUE(first.waitForBytesWritten(hungMs));
    first.disconnectFromHost();
    ASSERT_TRUE(server.waitForSaved(2)) << server.log.toStdString();
    EXPECT_GT(server.log.indexOf(QStringLiteral("job 000002 from")),
              server.log.indexOf(QStringLiteral("saved as 000001.bin")))
        << server.log.toStdString();
    EXPECT_EQ(readFile(QDir(jobs()).filePath(QStringLiteral("000001.bin"))), QByteArray("first\r\nmore\r\n"));
    EXPECT_EQ(readFile(QDir(jobs()).filePath(QStringLiteral("000002.bin"))), QByteArray("second\r\n"));
}

class ServeMaxConnections : public testing::TestWithParam<const char *>
{
};

TEST_P(ServeMaxConnections, RefusesAValueOutOfRange)
{
    QTemporaryDir folder;
    const VelkoraPrintRun run = runWithoutDisplay(QStringList{QStringLiteral("serve")}
                                                  + serving(folder.path(), {QStringLiteral("--max-connections"),
                                                                            QString::fromUtf8(GetParam())}));
    EXPECT_EQ(run.exitCode, exitStatus::usage) << run.standardError.toStdString();
    EXPECT_TRUE(run.standardError.contains(
        QStringLiteral("--max-connections %1: give a whole number from 1 to ").arg(QString::fromUtf8(GetParam()))))
        << run.standardError.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Values, ServeMaxConnections, testing::Values("0", "-1", "many", "100001", ""));
