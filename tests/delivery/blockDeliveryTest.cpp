// A job delivered a block at a time, in the process: every chunk in order, and a job
// that comes out other than it was counted (its input changed between the readings)
// fails before a job file is put in place, with the count for a printer.

#include "delivery.h"
#include "fileTransport.h"

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThread>

#include <gtest/gtest.h>

#include <cstdio>
#include <deque>

#include <fcntl.h>
#include <unistd.h>

using namespace velkora;

namespace {

class GivenBlocks : public ChunkBlocks
{
public:
    explicit GivenBlocks(std::deque<Outcome<QVector<QByteArray>>> all) : blocks(std::move(all)) {}

    Outcome<QVector<QByteArray>> next() override
    {
        if (blocks.empty())
            return QVector<QByteArray>();
        Outcome<QVector<QByteArray>> block = blocks.front();
        blocks.pop_front();
        return block;
    }

private:
    std::deque<Outcome<QVector<QByteArray>>> blocks;
};

class RecordingTransport : public Transport
{
public:
    Outcome<Done> open() override { return done; }
    Outcome<Done> write(const ChunkRun &run) override
    {
        written += run.bytes;
        runs.append(run.ends);
        return done;
    }
    int longestRun() const override { return longest; }
    Outcome<Done> finish() override
    {
        finished = true;
        return done;
    }
    qint64 deliveredBytes() const override { return written.size(); }
    QString deliveredMeaning() const override { return QStringLiteral("recorded"); }

    QByteArray written;
    QVector<QVector<int>> runs;
    bool finished = false;
    int longest = runBytes;
};

GivenBlocks threeChunks()
{
    return GivenBlocks({QVector<QByteArray>{"ab", "cd"}, QVector<QByteArray>{"ef"}});
}

struct Counted
{
    const char *name;
    JobSize size;
    QString message; // empty when the job goes through
    QByteArray written;
};

void PrintTo(const Counted &c, std::ostream *out)
{
    *out << c.name;
}

class CountedJob : public testing::TestWithParam<Counted>
{
};

TEST_P(CountedJob, GoesOutOnlyAsCounted)
{
    RecordingTransport printer;
    GivenBlocks blocks = threeChunks();

    const Outcome<Done> delivered = deliver(blocks, GetParam().size, printer, false, QStringLiteral("0.01 m"));

    EXPECT_EQ(delivered.failed() ? delivered.failure().message() : QString(), GetParam().message);
    EXPECT_EQ(printer.written, GetParam().written);
    EXPECT_EQ(printer.finished, GetParam().message.isEmpty());
}

const QString changed =
    QStringLiteral("the job came out other than the %1 chunks (%2 bytes) counted before it was sent: "
                   "its input changed meanwhile; delivered %3 of %1 chunks (%4 bytes recorded)%5");
const QString rest = QStringLiteral(", the rest not sent");

INSTANTIATE_TEST_SUITE_P(
    Sizes, CountedJob,
    testing::Values(Counted{"AsCounted", {3, 6}, QString(), "abcdef"},
                    Counted{"MoreChunks", {2, 4}, changed.arg(2).arg(4).arg(0).arg(0).arg(rest), ""},
                    Counted{"FewerChunks", {4, 8}, changed.arg(4).arg(8).arg(3).arg(6).arg(rest), "abcdef"},
                    Counted{"OtherBytes", {3, 7}, changed.arg(3).arg(7).arg(3).arg(6).arg(rest), "abcdef"}),
    [](const testing::TestParamInfo<Counted> &info) { return std::string(info.param.name); });

// Chunks go out in runs of up to 64 KiB: the first chunk fills one, the rest wait
// for more and are never sent once the job fails.
TEST(BlockDelivery, AFailedBlockEndsTheJobWithTheCount)
{
    RecordingTransport printer;
    const QByteArray full(64 * 1024, 'a');
    GivenBlocks blocks({QVector<QByteArray>{full, "cd"},
                        Failure(ExitStatus::Input, QStringLiteral("r.txt changed while it was printed"))});

    const Outcome<Done> delivered = deliver(blocks, {3, full.size() + 4}, printer, false, QStringLiteral("0.01 m"));

    ASSERT_TRUE(delivered.failed());
    EXPECT_EQ(delivered.failure().status(), ExitStatus::Input);
    EXPECT_EQ(delivered.failure().message(),
              QStringLiteral("r.txt changed while it was printed; delivered 1 of 3 chunks (65536 bytes recorded), the "
                             "rest not sent"));
    EXPECT_TRUE(printer.written == full);
    EXPECT_FALSE(printer.finished);
}

// As long as the transport takes them: 64 KiB, unless it takes more at a call (a socket).
TEST(BlockDelivery, ChunksGoOutInRunsOfWholeChunks)
{
    const struct
    {
        int longest;
        int lines;
    } cases[] = {{runBytes, 2000}, {256 * 1024, 8000}};
    for (const auto &runs : cases) {
        SCOPED_TRACE(runs.longest);
        RecordingTransport printer;
        printer.longest = runs.longest;
        const QByteArray line(76, 'x');
        const int lines = runs.lines;
        GivenBlocks blocks({QVector<QByteArray>(lines / 2, line), QVector<QByteArray>(lines / 2, line)});

        const Outcome<Done> delivered = deliver(blocks, {lines, lines * 76}, printer, false, QStringLiteral("0.01 m"));

        ASSERT_FALSE(delivered.failed()) << delivered.failure().message().toStdString();
        EXPECT_TRUE(printer.written == line.repeated(lines));
        const int perRun = runs.longest / 76;
        ASSERT_EQ(printer.runs.size(), (lines + perRun - 1) / perRun);
        EXPECT_EQ(printer.runs.first().size(), perRun);
        EXPECT_EQ(printer.runs.first().last(), perRun * 76);
        EXPECT_EQ(printer.runs.last().last(), (lines % perRun) * 76);
    }
}

// A library's sentence ends in a full stop, and the count goes on after it.
TEST(BlockDelivery, TheCountFollowsAnotherSentenceWithoutDoubledPunctuation)
{
    RecordingTransport printer;
    GivenBlocks blocks({QVector<QByteArray>{"ab"}, Failure(ExitStatus::Delivery, QStringLiteral("the queue q did not "
                                                                                                "take the job: Unable "
                                                                                                "to read response."))});

    const Outcome<Done> delivered = deliver(blocks, {2, 4}, printer, false, QStringLiteral("0.01 m"));

    ASSERT_TRUE(delivered.failed());
    EXPECT_EQ(delivered.failure().message(),
              QStringLiteral("the queue q did not take the job: Unable to read response; delivered 0 of 2 chunks (0 "
                             "bytes recorded), the rest not sent"));
}

// Standard error into a file for the test's time.
class CapturedStandardError
{
public:
    CapturedStandardError() : file(std::tmpfile()), saved(::dup(STDERR_FILENO))
    {
        std::fflush(stderr);
        ::dup2(::fileno(file), STDERR_FILENO);
    }
    ~CapturedStandardError()
    {
        restore();
        std::fclose(file);
    }
    QByteArray text()
    {
        restore();
        QByteArray all;
        std::rewind(file);
        char bytes[4096];
        for (size_t got; (got = std::fread(bytes, 1, sizeof bytes, file)) > 0;)
            all.append(bytes, int(got));
        return all;
    }

private:
    void restore()
    {
        if (saved < 0)
            return;
        std::fflush(stderr);
        ::dup2(saved, STDERR_FILENO);
        ::close(saved);
        saved = -1;
    }

    FILE *file;
    int saved;
};

// A job long enough for the progress line, whose printer has a word of its own at the
// end: the word begins a line of its own.
TEST(BlockDelivery, TheProgressLineEndsBeforeTheTransportsWord)
{
    class SlowPrinter : public RecordingTransport
    {
    public:
        Outcome<Done> write(const ChunkRun &run) override
        {
            // The line shows once a job has taken a second.
            QThread::msleep(1100);
            return RecordingTransport::write(run);
        }
        Outcome<Done> finish() override
        {
            std::fputs("velkora-print: the printer kept the connection open\n", stderr);
            return RecordingTransport::finish();
        }
    } printer;
    GivenBlocks blocks = threeChunks();
    CapturedStandardError standardError;

    const Outcome<Done> delivered = deliver(blocks, {3, 6}, printer, true, QStringLiteral("0.01 m"));

    const QByteArray said = standardError.text();
    ASSERT_FALSE(delivered.failed()) << delivered.failure().message().toStdString();
    EXPECT_TRUE(said.startsWith("\rsent 3 of 3 chunks")) << said.toStdString();
    EXPECT_TRUE(said.endsWith("\033[K\nvelkora-print: the printer kept the connection open\n")) << said.toStdString();
}

TEST(BlockDelivery, AJobFileThatCameOutOtherIsNotPutInPlace)
{
    const QTemporaryDir dir;
    const QString job = dir.filePath(QStringLiteral("job.bin"));
    FileTransport file(job);
    GivenBlocks blocks = threeChunks();

    const Outcome<Done> delivered = deliver(blocks, {4, 8}, file, false, QStringLiteral("0.01 m"));

    ASSERT_TRUE(delivered.failed());
    EXPECT_EQ(delivered.failure().message(),
              QStringLiteral("the job came out other than the 4 chunks (8 bytes) counted before it was sent: its input "
                             "changed meanwhile"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

} // namespace
