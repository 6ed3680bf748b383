// A job file cut into runs of whole chunks for the delivery, read from a real file:
// the runs are the job byte for byte, each chunk ends where the printer's reading of
// an item ends, a run holds up to 64 KiB (or the limit a transport asks) unless its
// one chunk is longer, and the
// count and paper are those of the printer's reading of the whole job.

#include "rasterCommands.h"
#include "testFiles.h"

#include "jobFileBlocks.h"
#include "jobReader.h"
#include "paperLimit.h"
#include "paperRenderer.h"

#include "rereadableInput.h"

#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

using namespace velkora;

namespace {

struct JobShape
{
    const char *name;
    QByteArray job;
};

std::ostream &operator<<(std::ostream &out, const JobShape &shape)
{
    return out << shape.name;
}

class JobFileRuns : public testing::TestWithParam<JobShape>
{
protected:
    QString file()
    {
        const QString path = dir.filePath(QStringLiteral("job.bin"));
        EXPECT_TRUE(writeFile(path, GetParam().job));
        return path;
    }

    QTemporaryDir dir;
};

const int runBytes = 64 * 1024;

// As the delivery takes them, and four times as long, as a socket takes them: a run
// ends only before the chunk that would take it past its limit.
TEST_P(JobFileRuns, AreTheJobInRunsOfWholeChunks)
{
    const QByteArray &job = GetParam().job;
    const DecodedJob decoded = decodeJob(job);
    QVector<qint64> itemEnds;
    qint64 paper = 0;
    for (const PaperItem &item : decoded.items) {
        itemEnds.append(item.offset + item.size);
        paper += paperRowsOf(item, 1);
    }
    const QString path = file();
    for (const int limit : {runBytes, 4 * runBytes}) {
        SCOPED_TRACE(limit);
        RereadableInputs inputs({path});
        JobFileBlocks blocks(inputs.all(), 1000, JobFileBlocks::AsItIs);
        if (limit != runBytes)
            blocks.limitRunsTo(limit);

        QByteArray sent;
        QVector<qint64> chunkEnds;
        int lastRunBytes = 0;
        for (;;) {
            const Outcome<ChunkRun> run = blocks.next();
            ASSERT_FALSE(run.failed()) << run.failure().message().toStdString();
            const ChunkRun &chunks = run.value();
            if (chunks.ends.isEmpty())
                break;
            EXPECT_EQ(chunks.ends.last(), chunks.bytes.size());
            EXPECT_TRUE(chunks.bytes.size() <= limit || chunks.ends.size() == 1) << chunks.bytes.size();
            if (lastRunBytes > 0) {
                EXPECT_GT(lastRunBytes + chunks.ends.first(), limit);
            }
            lastRunBytes = chunks.bytes.size();
            for (const int end : chunks.ends)
                chunkEnds.append(sent.size() + end);
            sent += chunks.bytes;
        }

        EXPECT_TRUE(sent == job);
        EXPECT_EQ(chunkEnds, itemEnds);
        EXPECT_EQ(blocks.paperDots(), paper);
    }
}

TEST_P(JobFileRuns, CountAsTheyAreSent)
{
    RereadableInputs inputs({file()});
    JobFileBlocks counted(inputs.all(), 1000, JobFileBlocks::AsItIs);

    const Outcome<JobSize> size = countRuns(counted);

    ASSERT_FALSE(size.failed()) << size.failure().message().toStdString();
    EXPECT_EQ(size.value().chunks, decodeJob(GetParam().job).items.size());
    EXPECT_EQ(size.value().bytes, GetParam().job.size());
}

const QByteArray row = rasterCommands::filled('\x5A');

INSTANTIATE_TEST_SUITE_P(
    Shapes, JobFileRuns,
    testing::Values(
        JobShape{"RasterRows", row.repeated(3000)},
        // A run ends before the row that would take it past 64 KiB.
        JobShape{"RowsFillingRunsExactly", rasterCommands::filled('\x01').repeated(862 * 3 + 1)},
        JobShape{"TextAndFeeds", QByteArray("Total 12.50\r\n\r\n").repeated(9000)},
        JobShape{"RowsBetweenText", (QByteArray("Shop\r\n") + row.repeated(40)).repeated(300)},
        // One gap longer than a run, between rows: a run of its own.
        JobShape{"LongGapBetweenRows", row.repeated(900) + QByteArray(200000, '\0') + row.repeated(900)},
        JobShape{"ControlBytesOfEveryKind",
                 QByteArray("\x01\x02\x1F\x7F\x00\x00\x00\x00\x00\x00\x00\x00\x1B@\nA\r\n", 18).repeated(5000) + row},
        // Words of control bytes that a line break or a row's escape ends.
        JobShape{"ControlWordsEndedInside", (QByteArray(11, '\0') + QByteArray("\r\nOK\r\n") + QByteArray(9, '\x03')
                                             + row + QByteArray(13, '\x1F') + QByteArray("\n"))
                                                .repeated(2000)},
        JobShape{"RowCutShortAtTheEnd", row.repeated(2000) + row.left(40)},
        JobShape{"TextWithoutLineBreakAtTheEnd", row.repeated(2000) + QByteArray("Thank you")}),
    [](const testing::TestParamInfo<JobShape> &info) { return std::string(info.param.name); });

// A refused job is read to its end, its problems counted: the first is told.
TEST(JobFileRefusal, EndsInTheFirstProblemWithTheCountOfTheRest)
{
    const QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("job.bin"));
    ASSERT_TRUE(writeFile(path, row.repeated(1000) + QByteArray("\n") + row.repeated(1000) + QByteArray("\x1B@")
                                    + row.repeated(1000)));
    RereadableInputs inputs({path});
    JobFileBlocks blocks(inputs.all(), 1000, JobFileBlocks::RefusingUnreadable);

    Outcome<ChunkRun> run = blocks.next();
    while (!run.failed() && !run.value().ends.isEmpty())
        run = blocks.next();

    ASSERT_TRUE(run.failed());
    EXPECT_EQ(run.failure().message(),
              QStringLiteral("%1, offset 76000: LF without CR before it; 1 byte shown as a gap; not a job this printer "
                             "reads (1 more problem after it)")
                  .arg(path));
}

} // namespace
