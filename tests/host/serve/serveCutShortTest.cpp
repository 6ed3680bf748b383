// A job that does not arrive whole, or that the disk does not take whole, is kept as
// cut off and its client sees a reset; the log says what was kept and why in the
// system's words.

#include "servingProcess.h"
#include "testFiles.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>

#include <gtest/gtest.h>

#include <sys/mount.h>

namespace {

// A disk of its own that fills: a few pages of tmpfs, mounted by the test (run as root).
class SmallDisk
{
public:
    explicit SmallDisk(const QString &path) : path(QFile::encodeName(path))
    {
        mounted = QDir().mkpath(path) && ::mount("tmpfs", this->path.constData(), "tmpfs", 0, "size=32k") == 0;
    }
    ~SmallDisk()
    {
        if (mounted)
            ::umount2(path.constData(), MNT_DETACH);
    }
    bool mounted = false;

private:
    QByteArray path;
};

class ServeCutShort : public testing::Test
{
protected:
    void start(const QString &dir)
    {
        jobs = dir;
        server = std::make_unique<Server>(QStringList{QStringLiteral("--listen"), QStringLiteral("127.0.0.1:0"),
                                                      QStringLiteral("--dir"), jobs});
        port = server->port();
        ASSERT_NE(port, 0) << server->log.toStdString();
    }
    QString job(const QString &name) const { return QDir(jobs).filePath(name); }

    QTemporaryDir folder;
    QString jobs;
    std::unique_ptr<Server> server;
    quint16 port = 0;
};

} // namespace

TEST_F(ServeCutShort, AJobItsClientResetsIsKeptAsCutOff)
{
    start(folder.filePath(QStringLiteral("jobs")));
    const QByteArray bytes(5000, '\n');
    RawClient client;
    ASSERT_TRUE(client.connectTo(port));
    ASSERT_TRUE(client.send(bytes));
    ASSERT_TRUE(server->waitForFile(job(QStringLiteral("000001.receiving")))) << server->log.toStdString();
    client.reset();

    ASSERT_TRUE(server->waitForSaved(1)) << server->log.toStdString();
    EXPECT_TRUE(server->log.contains(QStringLiteral(
        "cut off after 5000 bytes: the client reset the connection; 5000 bytes saved as 000001.partial.bin")))
        << server->log.toStdString();
    EXPECT_FALSE(QFileInfo::exists(job(QStringLiteral("000001.bin"))));
    EXPECT_EQ(readFile(job(QStringLiteral("000001.partial.bin"))), bytes);
}

TEST_F(ServeCutShort, AJobTheDiskCannotTakeResetsItsClientAndSaysWhy)
{
    SmallDisk disk(folder.filePath(QStringLiteral("disk")));
    if (!disk.mounted)
        GTEST_SKIP() << "no tmpfs of the test's own: it needs root and the right to mount";
    start(folder.filePath(QStringLiteral("disk")));
    EXPECT_EQ(deliver(port, QByteArray(256 * 1024, '\n')), RawClient::Reset);

    ASSERT_TRUE(server->waitForSaved(1)) << server->log.toStdString();
    const QRegularExpressionMatch kept =
        QRegularExpression(QStringLiteral("cut off after \\d+ bytes: cannot write \\S+000001.receiving: No space left "
                                          "on device; (\\d+) bytes saved as 000001.partial.bin\\n"))
            .match(server->log);
    ASSERT_TRUE(kept.hasMatch()) << server->log.toStdString();
    EXPECT_EQ(QFileInfo(job(QStringLiteral("000001.partial.bin"))).size(), kept.captured(1).toLongLong());
    EXPECT_FALSE(QFileInfo::exists(job(QStringLiteral("000001.bin"))));
    EXPECT_FALSE(server->log.contains(QStringLiteral("Unknown error"))) << server->log.toStdString();
    if (server->log.contains(QStringLiteral("drawn as 000001.partial.png"))) {
        EXPECT_FALSE(QImage(job(QStringLiteral("000001.partial.png"))).isNull()) << server->log.toStdString();
    }
}
