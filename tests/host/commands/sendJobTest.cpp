// Job files sent again as they are, through a printer on 127.0.0.1 and into a file:
// the same bytes, one job over several files, and a file the printer would not
// read refused where it goes wrong unless --raw.

#include "exitStatuses.h"
#include "rasterCommands.h"
#include "recordingPrinter.h"
#include "testFiles.h"
#include "velkoraPrintProcess.h"

#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Sends job files with the real velkora-print and compares what arrives, at a recording printer on
// this machine or in a file, with the bytes that went in. The fixture starts the printer before
// each test, and send() aims the program at it and then collects the received bytes. The receipt
// mixes the kinds of command a job holds, and other tests cut, repeat or damage such pieces.
// Refusals are also checked for having made no connection.
class SendJob : public testing::Test
{
protected:
    // A failed assertion in SetUp keeps the test body from running against a printer that is not
    // there.
    void SetUp() override { ASSERT_TRUE(printer.listen(QHostAddress::LocalHost)); }

    QString file(const QString &name, const QByteArray &bytes)
    {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(writeFile(path, bytes));
        return path;
    }
    VelkoraPrintRun send(const QStringList &arguments)
    {
        const VelkoraPrintRun run = runVelkoraPrint(QStringList{QStringLiteral("send")} + arguments
                                                    + QStringList{QStringLiteral("--to"), printer.address()});
        // A refused job opens no connection, so there is nothing to read to the end.
        if (printer.connections > 0)
            printer.readToTheEnd();
        return run;
    }

    // A picture row, a text line, a line break and the paper feed, as the plug-in sends them.
    const QByteArray receipt = rasterCommands::filled('\x5A') + QByteArray("Total 12.50\r\n\xD6\xD0\r\n")
                               + rasterCommands::lineBreak() + rasterCommands::ending("\x80")
                               + rasterCommands::paperFeed();
    RecordingPrinter printer;
    QTemporaryDir dir;
};

TEST_F(SendJob, SendsAJobAsItIs)
{
    const VelkoraPrintRun run = send({file(QStringLiteral("receipt.bin"), receipt)});

    EXPECT_EQ(run.exitCode, exitStatus::done) << run.standardError.toStdString();
    EXPECT_EQ(run.standardError, QString());
    EXPECT_EQ(printer.connections, 1);
    EXPECT_EQ(printer.received.toHex(' '), receipt.toHex(' '));
}

TEST_F(SendJob, WritesAJobFileAsItIsFromAFileOrStandardInput)
{
    const QString copy = dir.filePath(QStringLiteral("copy.bin"));
    // Standard input holds the receipt in both rounds, but only the second round names it, with
    // "-".
    for (const QString &job : {file(QStringLiteral("receipt.bin"), receipt), QStringLiteral("-")}) {
        const VelkoraPrintRun run = runVelkoraPrint({QStringLiteral("send"), job, QStringLiteral("--to"), copy},
                                                    receipt);

        EXPECT_EQ(run.exitCode, exitStatus::done) << run.standardError.toStdString();
        EXPECT_EQ(readFile(copy).toHex(' '), receipt.toHex(' ')) << job.toStdString();
        // Otherwise the second round could pass on the file the first one left.
        ASSERT_TRUE(QFile::remove(copy));
    }
}

// Cut inside a raster row command and inside a text line: the printer sees no seam.
TEST_F(SendJob, SendsAJobOverSeveralFilesInTheirOrder)
{
    // The first row command is 76 bytes long, so the cut at 30 falls inside it. The cut at 82 is 6
    // bytes into the text, after "Total ". The empty third file must neither end the job nor add
    // to it.
    const QStringList parts = {
        file(QStringLiteral("1.bin"), receipt.left(30)), file(QStringLiteral("2.bin"), receipt.mid(30, 52)),
        file(QStringLiteral("3.bin"), QByteArray()), file(QStringLiteral("4.bin"), receipt.mid(82))};

    const VelkoraPrintRun run = send(parts);

    EXPECT_EQ(run.exitCode, exitStatus::done) << run.standardError.toStdString();
    EXPECT_EQ(printer.connections, 1);
    EXPECT_EQ(printer.received.toHex(' '), receipt.toHex(' '));
}

// The first problem is told, the others counted in their number.
TEST_F(SendJob, CountsTheProblemsAfterTheFirst)
{
    // Each repetition holds one unknown escape. Two leave one after the first and three leave two,
    // which covers both the singular and the plural wording.
    for (const int escapes : {2, 3}) {
        const QString job = file(QStringLiteral("escapes.bin"), QByteArray("\x1B@OK\r\n").repeated(escapes));

        const VelkoraPrintRun refused = send({job});

        EXPECT_EQ(refused.exitCode, exitStatus::input);
        EXPECT_TRUE(refused.standardError.endsWith(escapes == 2 ? QStringLiteral(" (1 more problem after it)\n")
                                                                : QStringLiteral(" (2 more problems after it)\n")))
            << refused.standardError.toStdString();
    }
}

struct Unreadable
{
    const char *name;
    QByteArray second;
    // Where in the second file it goes wrong, and how.
    QString error;
};

// Takes WithParamInterface and not TestWithParam, which is itself a testing::Test and would give
// the class that base twice.
class UnreadableJob : public SendJob, public testing::WithParamInterface<Unreadable>
{
};

// Refused with the file and the offset in it, before any connection; sent whole with --raw.
TEST_P(UnreadableJob, IsRefusedUnlessRaw)
{
    const Unreadable &c = GetParam();
    const QString first = file(QStringLiteral("first.bin"), receipt);
    const QString second = file(QStringLiteral("second.bin"), c.second);

    const VelkoraPrintRun refused = send({first, second});

    EXPECT_EQ(refused.exitCode, exitStatus::input);
    // The offset counts from the start of the second file, although a whole receipt precedes it in
    // the job. Giving both strings to one arg() call keeps a marker in the path from being filled
    // in by mistake.
    EXPECT_TRUE(refused.standardError.startsWith(QStringLiteral("velkora-print: %1, %2").arg(second, c.error)))
        << refused.standardError.toStdString();
    EXPECT_TRUE(refused.standardError.endsWith(
        QStringLiteral("not a job this printer reads, give --raw to send it as it is\n")))
        << refused.standardError.toStdString();
    // Must be checked before the raw run below, which does connect to the same printer.
    EXPECT_EQ(printer.connections, 0);

    const VelkoraPrintRun raw = send({first, second, QStringLiteral("--raw")});

    EXPECT_EQ(raw.exitCode, exitStatus::done) << raw.standardError.toStdString();
    EXPECT_EQ(printer.received.toHex(' '), (receipt + c.second).toHex(' '));
}

// The offsets follow from the bytes. A whole row is 76 bytes, so the cut one starts at 76. "OK",
// CR and LF take 0 to 3, so the escape is at 4. "Total 12.50" has 11 characters, which puts its
// bare LF at 11. D6 opens a two-byte GBK character at 6, but a CR follows it.
INSTANTIATE_TEST_SUITE_P(
    Jobs, UnreadableJob,
    testing::Values(
        Unreadable{"RasterRowCutShort",
                   rasterCommands::filled('\x01') + rasterCommands::head() + QByteArray(20, '\x7F'),
                   QStringLiteral(
                       "offset 76: raster row command cut short by the end of the job after 20 of its 72 data bytes")},
        Unreadable{"UnknownEscape", QByteArray("OK\r\n\x1B@OK\r\n"),
                   QStringLiteral("offset 4: unknown escape ESC @ (0x40)")},
        Unreadable{"PlainTextFile", QByteArray("Total 12.50\n"), QStringLiteral("offset 11: LF without CR before it")},
        Unreadable{"TextCutInsideACharacter", QByteArray("Total \xD6\r\n"),
                   QStringLiteral("offset 6: text line holds bytes that are not GBK: D6;")}),
    [](const testing::TestParamInfo<Unreadable> &info) { return std::string(info.param.name); });

// A printer that hangs up partway: what went, in bytes, and never sent again.
TEST_F(SendJob, CountsWhatWasDeliveredInBytes)
{
    // 1048576, well below the 7600000 bytes that 100000 rows of 76 bytes make, so the job cannot
    // be complete when the printer hangs up.
    RecordingPrinter hangsUp(1 << 20);
    ASSERT_TRUE(hangsUp.listen(QHostAddress::LocalHost));
    const QByteArray rows = rasterCommands::filled('\x0F').repeated(100000);

    // The rows take 12.5 m at 8 dots to the millimetre, so --max-length is raised to 20 to let the
    // job start at all. The program is run directly because send() would aim at the fixture's
    // printer.
    const VelkoraPrintRun run = runVelkoraPrint({QStringLiteral("send"), file(QStringLiteral("long.bin"), rows),
                                                 QStringLiteral("--max-length"), QStringLiteral("20"),
                                                 QStringLiteral("--to"), hangsUp.address()});

    EXPECT_EQ(run.exitCode, exitStatus::delivery);
    const QRegularExpressionMatch delivered =
        QRegularExpression(
            QStringLiteral(
                "; delivered (\\d+) of (\\d+) bytes acknowledged by the printer's network stack, the rest not sent\n$"))
            .match(run.standardError);
    // The captured numbers below mean nothing without a match, so the test stops here.
    ASSERT_TRUE(delivered.hasMatch()) << run.standardError.toStdString();
    EXPECT_EQ(delivered.captured(2).toLongLong(), rows.size());
    EXPECT_LT(delivered.captured(1).toLongLong(), rows.size());
    // What is reported as delivered ends between two row commands, not inside one.
    EXPECT_EQ(delivered.captured(1).toLongLong() % rasterCommands::commandBytes, 0);
    // A second connection would mean that the program tried the job again and could print part of
    // it twice.
    EXPECT_EQ(hangsUp.connections, 1);
}

// The paper the job takes, and the bytes read to learn it, held to --max-length:
// four text lines take 96 dots, and a dot line is 76 bytes.
TEST_F(SendJob, HoldsTheJobToMaxLength)
{
    const QByteArray rows = rasterCommands::filled('\x0F').repeated(100);
    // Four lines make 96 dots, or 12 mm. A limit of 0.001 m is 8 dot lines, and 8 times 76 gives
    // the 608 bytes. With no limit given, 6080000 bytes are 80000 dot lines, or 10 m. Since
    // /dev/zero has no end, the byte limit has to stop the reading, and it holds with --raw too.
    const struct
    {
        QStringList arguments;
        QString error;
    } cases[] = {
        {{file(QStringLiteral("lines.bin"), QByteArray("a\r\n").repeated(4)), QStringLiteral("--max-length"),
          QStringLiteral("0.01")},
         QStringLiteral("the job takes 0.012 m of paper, more than --max-length 0.01 allows")},
        {{file(QStringLiteral("rows.bin"), rows), QStringLiteral("--max-length"), QStringLiteral("0.001")},
         QStringLiteral(
             "rows.bin: the job goes past 608 bytes here, more than a job within --max-length 0.001 can hold")},
        {{QStringLiteral("/dev/zero"), QStringLiteral("--raw")},
         QStringLiteral("/dev/zero: the job goes past 6080000 bytes here")},
    };
    for (const auto &c : cases) {
        const VelkoraPrintRun run = send(c.arguments);

        EXPECT_EQ(run.exitCode, exitStatus::input) << run.standardError.toStdString();
        EXPECT_TRUE(run.standardError.contains(c.error)) << run.standardError.toStdString();
        EXPECT_EQ(printer.connections, 0);
    }
}

TEST_F(SendJob, RefusesWhatItCannotSend)
{
    const QString job = file(QStringLiteral("receipt.bin"), receipt);
    // The rows bring their own --to, or none, so the program is run directly and not through
    // send(). In the replacement message one arg() call fills both places marked %1 with the same
    // path.
    const struct
    {
        QStringList arguments;
        int status;
        QString error;
    } cases[] = {
        {{}, exitStatus::usage, QStringLiteral("velkora-print: send takes one or more job files\n")},
        {{job, QStringLiteral("--to"), job},
         exitStatus::usage,
         QStringLiteral("velkora-print: the destination %1 is the input %1: the job would replace it\n").arg(job)},
        {{dir.path(), QStringLiteral("--to"), QStringLiteral("-")},
         exitStatus::input,
         QStringLiteral("velkora-print: cannot read %1: it is a folder\n").arg(dir.path())},
        {{dir.filePath(QStringLiteral("missing.bin")), QStringLiteral("--to"), QStringLiteral("-")},
         exitStatus::input,
         QStringLiteral("velkora-print: cannot read %1: No such file or directory\n")
             .arg(dir.filePath(QStringLiteral("missing.bin")))},
    };
    for (const auto &c : cases) {
        const VelkoraPrintRun run = runVelkoraPrint(QStringList{QStringLiteral("send")} + c.arguments);

        EXPECT_EQ(run.exitCode, c.status) << run.standardError.toStdString();
        EXPECT_EQ(run.standardError, c.error);
        // Two rows name standard output as the destination, so a refused job must not have put any
        // bytes there.
        EXPECT_EQ(run.standardOutput, QByteArray());
    }
    // One row named this file as both input and destination; it must still hold the whole job.
    EXPECT_EQ(readFile(job), receipt);
}

} // namespace
