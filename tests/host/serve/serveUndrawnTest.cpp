// Saved jobs that have no drawing yet, from an earlier server killed, stopped or out of
// room in its drawing queue, are drawn oldest first by the next one; a job that cannot
// be drawn is recorded and never tried again.

#include "servingProcess.h"
#include "testFiles.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QStringList serving(const QString &jobs)
{
    return {QStringLiteral("--listen"), QStringLiteral("127.0.0.1:0"), QStringLiteral("--dir"), jobs};
}

class ServeUndrawn : public testing::Test
{
protected:
    QString job(const QString &name) const { return QDir(jobs()).filePath(name); }
    QString jobs() const { return folder.filePath(QStringLiteral("jobs")); }

    QTemporaryDir folder;
};

} // namespace

TEST_F(ServeUndrawn, JobsFoundWithoutADrawingAreDrawnOldestFirstAndAFailureIsNotTriedAgain)
{
    ASSERT_TRUE(QDir().mkpath(jobs()));
    // Line breaks of 24 pixel rows each, over the million rows serve draws.
    const QByteArray tooTall = QByteArray("\r\n").repeated(42000);
    ASSERT_TRUE(writeFile(job(QStringLiteral("000001.bin")), "\x1b@one\n"));
    ASSERT_TRUE(writeFile(job(QStringLiteral("000002.bin")), tooTall));
    // Left by a server killed part way.
    ASSERT_TRUE(writeFile(job(QStringLiteral("000003.receiving")), "\x1b@three\n"));
    ASSERT_TRUE(writeFile(job(QStringLiteral("000004.bin")), "\x1b@four\n"));
    ASSERT_TRUE(writeFile(job(QStringLiteral("000004.not-drawn.txt")), "an earlier reason\n"));
    ASSERT_TRUE(writeFile(job(QStringLiteral("000005.bin")), "\x1b@five\n"));
    ASSERT_TRUE(writeFile(job(QStringLiteral("000005.png")), "drawn before"));

    {
        Server first(serving(jobs()));
        ASSERT_NE(first.port(), 0) << first.log.toStdString();
        ASSERT_TRUE(first.waitForDrawn(3)) << first.log.toStdString();
        const QString &log = first.log;
        EXPECT_TRUE(log.contains(QStringLiteral("3 jobs saved earlier without a drawing"))) << log.toStdString();
        EXPECT_LT(log.indexOf(QStringLiteral("job 000001: drawn as 000001.png")),
                  log.indexOf(QStringLiteral("job 000002: not drawn: its drawing would be 1008000 pixel rows long")))
            << log.toStdString();
        EXPECT_LT(log.indexOf(QStringLiteral("job 000002: not drawn")), log.indexOf(QStringLiteral("job 000003: ")));
        EXPECT_TRUE(log.contains(QStringLiteral("over the limit of 1000000 (the most serve draws")))
            << log.toStdString();
        EXPECT_FALSE(log.contains(QStringLiteral("(--max-rows"))) << log.toStdString();
        EXPECT_FALSE(log.contains(QStringLiteral("job 000004:"))) << log.toStdString();
        EXPECT_FALSE(log.contains(QStringLiteral("job 000005:"))) << log.toStdString();
        EXPECT_TRUE(readFile(job(QStringLiteral("000002.not-drawn.txt"))).startsWith("its drawing would be"));
        first.process->terminate();
        ASSERT_TRUE(first.process->waitForFinished(hungMs));
    }
    EXPECT_EQ(readFile(job(QStringLiteral("000005.png"))), QByteArray("drawn before"));
    EXPECT_FALSE(QFileInfo::exists(job(QStringLiteral("000004.png"))));

    Server second(serving(jobs()));
    const quint16 port = second.port();
    ASSERT_NE(port, 0) << second.log.toStdString();
    ASSERT_EQ(deliver(port, "\x1b@six\n"), RawClient::Closed);
    ASSERT_TRUE(second.waitForDrawn(1)) << second.log.toStdString();
    EXPECT_FALSE(second.log.contains(QStringLiteral("without a drawing"))) << second.log.toStdString();
    EXPECT_FALSE(second.log.contains(QStringLiteral("job 000002:"))) << second.log.toStdString();
}

// More than the drawing queue holds: the rest are drawn as it empties, none left behind.
TEST_F(ServeUndrawn, MoreJobsThanTheQueueHoldsAreAllDrawn)
{
    const int count = 1050;
    ASSERT_TRUE(QDir().mkpath(jobs()));
    for (int n = 1; n <= count; ++n)
        ASSERT_TRUE(writeFile(job(QStringLiteral("%1.bin").arg(n, 6, 10, QLatin1Char('0'))), "\x1b@OK\n"));
    Server server(serving(jobs()));
    ASSERT_NE(server.port(), 0) << server.log.toStdString();
    // Logged before the ready file is written.
    EXPECT_TRUE(server.log.contains(QStringLiteral("1000 jobs saved earlier without a drawing")))
        << server.log.toStdString();
    ASSERT_TRUE(server.waitForDrawn(count)) << server.log.right(2000).toStdString();
    EXPECT_EQ(QDir(jobs()).entryList({QStringLiteral("*.png")}, QDir::Files).size(), count);
}
