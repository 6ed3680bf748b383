// velkora-print serve stopped by a signal while clients wait in the system's queue, at
// a cap of one connection: a client that connected is either received whole or reset,
// never told its job arrived while nothing is saved.

#include "exitStatuses.h"
#include "servingProcess.h"
#include "testFiles.h"

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>

namespace {

// Startup and both tests share this count, and the names checked for the queued jobs allow a
// single digit after "00000", so it can grow to 8 at most: the last job would then be 7 + 2 = 9.
const int queuedClients = 3;

// Both tests begin with startWithQueue and differ in what follows the first SIGTERM: the holder
// ends its job, or a second signal arrives. Members are destroyed in reverse order, so the server
// object goes before the temporary folder it writes to.
class ServeStopping : public testing::Test
{
protected:
    // One client holds the only place with a job under way; the others wait in the queue.
    void startWithQueue()
    {
        server = std::make_unique<Server>(QStringList{QStringLiteral("--listen"), QStringLiteral("127.0.0.1:0"),
                                                      QStringLiteral("--dir"), jobs(),
                                                      QStringLiteral("--max-connections"), QStringLiteral("1")});
        const quint16 port = server->port();
        ASSERT_NE(port, 0) << server->log.toStdString();
        ASSERT_TRUE(holder.connectTo(port));
        ASSERT_TRUE(holder.send("first\r\n"));
        // The .receiving file shows that the holder has the only place. Connecting the others
        // earlier could let one of them take it, and with it number 000001.
        ASSERT_TRUE(server->waitForFile(QDir(jobs()).filePath(QStringLiteral("000001.receiving"))))
            << server->log.toStdString();
        // Connecting one after another fixes the order in the queue, which the first test relies
        // on when it matches texts to job numbers.
        for (int i = 0; i < queuedClients; ++i) {
            ASSERT_TRUE(queued[i].connectTo(port));
            ASSERT_TRUE(queued[i].send(QByteArray("queued ") + QByteArray::number(i) + "\r\n"));
            queued[i].endSending();
        }
        server->process->terminate();
        // The signal is handled asynchronously. Without this wait the holder could end its job
        // before the server is stopping, or a second SIGTERM could merge with the first while that
        // is still pending.
        ASSERT_TRUE(server->waitForState(QStringLiteral("stopping"))) << server->log.toStdString();
        EXPECT_TRUE(server->log.contains(
            QStringLiteral("stopping: waiting for 1 job under way and %1 clients waiting to be taken")
                .arg(queuedClients)))
            << server->log.toStdString();
    }

    QString jobs() const { return folder.filePath(QStringLiteral("jobs")); }
    QByteArray job(const QString &name) const { return readFile(QDir(jobs()).filePath(name)); }
    // The pattern also matches names such as 000001.partial.bin, so cut-off jobs are listed along
    // with whole ones.
    QStringList binFiles() const { return QDir(jobs()).entryList({QStringLiteral("*.bin")}, QDir::Files, QDir::Name); }

    QTemporaryDir folder;
    std::unique_ptr<Server> server;
    RawClient holder;
    RawClient queued[queuedClients];
};

} // namespace

TEST_F(ServeStopping, TheFirstSignalStillReceivesTheClientsInTheQueue)
{
    startWithQueue();
    // These bytes go out after the server has begun stopping, so finding them in 000001.bin shows
    // that it still reads the job under way.
    ASSERT_TRUE(holder.send("more\r\n"));
    holder.endSending();
    EXPECT_EQ(holder.waitForEnd(), RawClient::Closed);
    // With a cap of one, the queue moves only once the holder has ended, so the holder has to be
    // finished first.
    for (RawClient &client : queued)
        EXPECT_EQ(client.waitForEnd(), RawClient::Closed) << server->log.toStdString();

    ASSERT_TRUE(server->process->waitForFinished(hungMs));
    EXPECT_EQ(server->process->exitCode(), exitStatus::stopped);
    server->waitForEnd();
    EXPECT_EQ(job(QStringLiteral("000001.bin")), QByteArray("first\r\nmore\r\n")) << server->log.toStdString();
    for (int i = 0; i < queuedClients; ++i)
        EXPECT_EQ(job(QStringLiteral("00000%1.bin").arg(i + 2)), QByteArray("queued ") + QByteArray::number(i) + "\r\n")
            << server->log.toStdString();
}

TEST_F(ServeStopping, ASecondSignalResetsEveryClientLeft)
{
    startWithQueue();
    ::kill(pid_t(server->process->processId()), SIGTERM);
    EXPECT_EQ(holder.waitForEnd(), RawClient::Reset);
    for (RawClient &client : queued)
        EXPECT_EQ(client.waitForEnd(), RawClient::Reset);

    ASSERT_TRUE(server->process->waitForFinished(hungMs));
    EXPECT_EQ(server->process->exitCode(), exitStatus::stopped);
    server->waitForEnd();
    // The exact list shows that the interrupted job is kept under its partial name and that no
    // queued client left a .bin file of its own.
    EXPECT_EQ(binFiles(), QStringList{QStringLiteral("000001.partial.bin")}) << server->log.toStdString();
    EXPECT_EQ(job(QStringLiteral("000001.partial.bin")), QByteArray("first\r\n"));
}
