// velkora-print serve and its folder: one it cannot use stops it at the start, a job left
// half received by a killed server is kept, a connection that sends nothing leaves
// nothing, and a job that cannot be saved is not passed off as delivered.

#include "exitStatuses.h"
#include "servingProcess.h"
#include "testFiles.h"
#include "withoutDisplay.h"

#include <QtCore/QDir>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <QtNetwork/QTcpSocket>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <functional>
#include <ostream>

namespace {

QStringList serving(const QString &jobs, const QStringList &more = {})
{
    return QStringList{QStringLiteral("--listen"), QStringLiteral("127.0.0.1:0"), QStringLiteral("--dir"), jobs} + more;
}

class ServeFolder : public testing::Test
{
protected:
    QString path(const QString &name) const { return folder.filePath(name); }
    QString jobs() const { return path(QStringLiteral("jobs")); }
    QString job(const QString &name) const { return QDir(jobs()).filePath(name); }
    QStringList filesInJobs() const
    {
        return QDir(jobs()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    }

    QTemporaryDir folder;
};

struct UnusableFolder
{
    const char *name;
    const char *dir;  // under the test's folder, or absolute
    const char *said; // a pattern for the one line
};

// Paths root cannot write to either, for tests run as root.
const UnusableFolder unusableFolders[] = {
    {"UnderAPlainFile", "file/sub", "cannot make the folder /.*/file/sub: /.*/file is a file, not a folder\\n$"},
    {"APlainFile", "file", "cannot make the folder /.*/file: /.*/file is a file, not a folder\\n$"},
    {"AFolderThatTakesNoFiles", "/proc/self", "cannot write in the folder /proc/self: .+\\n$"},
};

class ServeUnusableFolder : public testing::TestWithParam<UnusableFolder>
{
};

std::ostream &operator<<(std::ostream &out, const UnusableFolder &unusable)
{
    return out << unusable.name;
}

} // namespace

TEST_P(ServeUnusableFolder, FailsAtTheStartSayingWhy)
{
    QTemporaryDir folder;
    ASSERT_TRUE(writeFile(folder.filePath(QStringLiteral("file")), "a plain file"));
    const QString dir = QDir(folder.path()).filePath(QString::fromUtf8(GetParam().dir));
    const VelkoraPrintRun run = runWithoutDisplay(QStringList{QStringLiteral("serve")} + serving(dir));
    EXPECT_EQ(run.exitCode, exitStatus::output) << run.standardError.toStdString();
    EXPECT_TRUE(QRegularExpression(QString::fromUtf8(GetParam().said)).match(run.standardError).hasMatch())
        << run.standardError.toStdString();
    EXPECT_EQ(run.standardError.count(QLatin1Char('\n')), 1) << run.standardError.toStdString();
    EXPECT_FALSE(run.standardError.contains(QStringLiteral("listening"))) << run.standardError.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Folders, ServeUnusableFolder, testing::ValuesIn(unusableFolders),
                         [](const testing::TestParamInfo<UnusableFolder> &info) {
                             return std::string(info.param.name);
                         });

// One left by a killed server is kept as cut off; one a live server holds is left to it,
// and a file whose name only begins like one is no job of a server's.
TEST_F(ServeFolder, KeepsWhatAKilledServerLeftHalfReceived)
{
    ASSERT_TRUE(QDir().mkpath(jobs()));
    ASSERT_TRUE(writeFile(job(QStringLiteral("000002.receiving\n")), "other\r\n"));
    ASSERT_TRUE(writeFile(job(QStringLiteral("000003.receiving")), "left\r\n"));
    ASSERT_TRUE(writeFile(job(QStringLiteral("000004.receiving")), "held\r\n"));
    const int held = ::open(QFile::encodeName(job(QStringLiteral("000004.receiving"))).constData(),
                            O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);

    Server server(serving(jobs()));
    const quint16 port = server.port();
    ASSERT_NE(port, 0) << server.log.toStdString();
    EXPECT_TRUE(
        server.log.contains(QStringLiteral("000003.receiving was left by a server that stopped part way: 6 bytes "
                                           "kept as 000003.partial.bin")))
        << server.log.toStdString();
    EXPECT_FALSE(server.log.contains(QStringLiteral("000004"))) << server.log.toStdString();
    EXPECT_EQ(readFile(job(QStringLiteral("000003.partial.bin"))), QByteArray("left\r\n"));

    const VelkoraPrintRun sent = sendText(port, "OK\n");
    ASSERT_EQ(sent.exitCode, 0) << sent.standardError.toStdString();
    // What was kept is drawn too.
    ASSERT_TRUE(server.waitForDrawn(2)) << server.log.toStdString();
    ::close(held);
    EXPECT_EQ(filesInJobs(), (QStringList{QStringLiteral("000002.receiving\n"), QStringLiteral("000003.partial.bin"),
                                          QStringLiteral("000003.partial.png"), QStringLiteral("000004.receiving"),
                                          QStringLiteral("000005.bin"), QStringLiteral("000005.png")}));
    EXPECT_EQ(readFile(job(QStringLiteral("000004.receiving"))), QByteArray("held\r\n"));
    // Each line says when.
    for (const QString &line : server.log.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        EXPECT_TRUE(QRegularExpression(
                        QStringLiteral("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\.\\d{3}Z velkora-print serve: "))
                        .match(line)
                        .hasMatch())
            << line.toStdString();
}

// Closed at once, or left idle until cut off: no job, no number, no drawing.
TEST_F(ServeFolder, AConnectionThatSendsNothingSavesNothing)
{
    Server server(serving(jobs(), {QStringLiteral("--idle-timeout"), QStringLiteral("0.2")}));
    const quint16 port = server.port();
    ASSERT_NE(port, 0) << server.log.toStdString();
    for (int i = 0; i < 3; ++i) {
        QTcpSocket closedAtOnce;
        closedAtOnce.connectToHost(QStringLiteral("127.0.0.1"), port);
        ASSERT_TRUE(closedAtOnce.waitForConnected(hungMs));
        closedAtOnce.disconnectFromHost();
    }
    QTcpSocket idle;
    idle.connectToHost(QStringLiteral("127.0.0.1"), port);
    ASSERT_TRUE(idle.waitForConnected(hungMs));
    // Logged before the connection is closed.
    ASSERT_TRUE(idle.waitForDisconnected(hungMs));
    server.readLog();
    EXPECT_TRUE(server.log.contains(QStringLiteral("sent nothing for 0.2 s and was closed")))
        << server.log.toStdString();

    const VelkoraPrintRun sent = sendText(port, "OK\n");
    ASSERT_EQ(sent.exitCode, 0) << sent.standardError.toStdString();
    ASSERT_TRUE(server.waitForDrawn(1)) << server.log.toStdString();
    EXPECT_EQ(filesInJobs(), (QStringList{QStringLiteral("000001.bin"), QStringLiteral("000001.png")}));
    EXPECT_EQ(readFile(job(QStringLiteral("000001.bin"))), QByteArray("OK\r\n"));
}

namespace {

struct UnsavableJob
{
    const char *name;
    std::function<std::unique_ptr<Server>(const QStringList &arguments)> start;
    std::function<void(const QString &jobs)> afterStart;
    const char *logged;
};

// More than the system's socket buffers hold: the client is still writing when the
// server finds it cannot save the job.
const int largeJobBytes = 32 * 1024 * 1024;

const UnsavableJob unsavableJobs[] = {
    {"FolderGone", [](const QStringList &arguments) { return std::make_unique<Server>(arguments); },
     [](const QString &jobs) { ASSERT_TRUE(QDir().rmdir(jobs)); }, "is lost: cannot make "},
    {"DiskFull", [](const QStringList &arguments) { return std::make_unique<Server>(arguments, RLIMIT_FSIZE, 4096); },
     [](const QString &) {}, "cut off after "},
};

class ServeUnsavableJob : public testing::TestWithParam<UnsavableJob>
{
protected:
    QTemporaryDir folder;
};

std::ostream &operator<<(std::ostream &out, const UnsavableJob &unsavable)
{
    return out << unsavable.name;
}

} // namespace

// The server says so, and resets the connection so that the client's write fails.
TEST_P(ServeUnsavableJob, TheClientSeesItsWriteFail)
{
    const QString jobs = folder.filePath(QStringLiteral("jobs"));
    const std::unique_ptr<Server> server = GetParam().start(serving(jobs));
    const quint16 port = server->port();
    ASSERT_NE(port, 0) << server->log.toStdString();
    GetParam().afterStart(jobs);

    QTcpSocket client;
    client.connectToHost(QStringLiteral("127.0.0.1"), port);
    ASSERT_TRUE(client.waitForConnected(hungMs));
    const QString peer = QStringLiteral("127.0.0.1:%1").arg(client.localPort());
    const QByteArray piece(64 * 1024, '\n');
    bool failed = false;
    for (int sent = 0; sent < largeJobBytes && !failed; sent += piece.size()) {
        failed = client.write(piece) != piece.size();
        while (!failed && client.bytesToWrite() > 0)
            failed = !client.waitForBytesWritten(hungMs);
    }
    EXPECT_TRUE(failed);
    EXPECT_NE(client.error(), QAbstractSocket::SocketTimeoutError) << client.errorString().toStdString();
    // Logged before the connection is reset.
    server->readLog();
    EXPECT_TRUE(server->log.contains(QString::fromUtf8(GetParam().logged))) << server->log.toStdString();
    EXPECT_TRUE(server->log.contains(peer)) << server->log.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Faults, ServeUnsavableJob, testing::ValuesIn(unsavableJobs),
                         [](const testing::TestParamInfo<UnsavableJob> &info) { return std::string(info.param.name); });
