// Text files printed to a job file through the plug-in, byte for byte.

#include "testFiles.h"
#include "velkoraPrintProcess.h"

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

namespace {

struct TextCase
{
    const char *name;
    QByteArray input;
    QStringList options;
    QByteArray job;
};

// Names the case where GoogleTest and CTest list it.
void PrintTo(const TextCase &c, std::ostream *out)
{
    *out << c.name;
}

class TextJob : public testing::TestWithParam<TextCase>
{
};

TEST_P(TextJob, PrintsEachLineAsGbkFollowedByALineBreak)
{
    const TextCase &c = GetParam();
    QTemporaryDir dir;
    const QString input = dir.filePath(QStringLiteral("input.txt"));
    const QString job = dir.filePath(QStringLiteral("job.bin"));
    ASSERT_TRUE(writeFile(input, c.input));

    const VelkoraPrintRun run = runVelkoraPrint(QStringList{QStringLiteral("text"), input, QStringLiteral("--to"), job}
                                                + c.options);

    EXPECT_EQ(run.exitCode, 0) << run.standardError.toStdString();
    EXPECT_EQ(run.standardError, QString());
    EXPECT_EQ(readFile(job).toHex(' '), c.job.toHex(' '));
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, TextJob,
    testing::Values(TextCase{"AsciiAndChinese", QByteArray("OK\n\xE4\xB8\xAD\n"), {}, QByteArray("OK\r\n\xD6\xD0\r\n")},
                    TextCase{"CrLfEndingsAndEmptyLine", QByteArray("a\r\n\r\nb\r\n"), {}, QByteArray("a\r\n\r\nb\r\n")},
                    TextCase{"LastLineWithoutEnding", QByteArray("a\nb"), {}, QByteArray("a\r\nb\r\n")},
                    TextCase{"EmptyFilePrintsNothing", QByteArray(), {}, QByteArray()},
                    TextCase{"ByteOrderMarkIsNotPrinted", QByteArray("\xEF\xBB\xBFOK\n"), {}, QByteArray("OK\r\n")},
                    TextCase{"GbkInput",
                             QByteArray("\xD6\xD0\xCE\xC4\n"),
                             {QStringLiteral("--encoding"), QStringLiteral("GBK")},
                             QByteArray("\xD6\xD0\xCE\xC4\r\n")},
                    TextCase{"Latin1Input",
                             QByteArray("caf\xE9\n"),
                             {QStringLiteral("--encoding"), QStringLiteral("ISO-8859-1")},
                             QByteArray("caf\xA8\xA6\r\n")}),
    [](const testing::TestParamInfo<TextCase> &info) { return std::string(info.param.name); });

TEST(TextJob, ReadsStandardInputAndFilesInTheirOrder)
{
    QTemporaryDir dir;
    const QString first = dir.filePath(QStringLiteral("first.txt"));
    ASSERT_TRUE(writeFile(first, "one\n"));

    const VelkoraPrintRun run = runVelkoraPrint({QStringLiteral("text"), first, QStringLiteral("-"),
                                                 QStringLiteral("--quiet")},
                                                QByteArray("two\nthree\n"));

    EXPECT_EQ(run.exitCode, 0) << run.standardError.toStdString();
    EXPECT_EQ(run.standardOutput, QByteArray("one\r\ntwo\r\nthree\r\n"));
}

TEST(TextJob, ReplacesAnEarlierJobFileWhole)
{
    QTemporaryDir dir;
    const QString job = dir.filePath(QStringLiteral("job.bin"));
    ASSERT_TRUE(writeFile(job, QByteArray(1000, 'x')));

    const VelkoraPrintRun run = runVelkoraPrint({QStringLiteral("text"), QStringLiteral("--to"), job},
                                                QByteArray("OK\n"));

    EXPECT_EQ(run.exitCode, 0) << run.standardError.toStdString();
    EXPECT_EQ(readFile(job), QByteArray("OK\r\n"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("job.bin")});
}

} // namespace
