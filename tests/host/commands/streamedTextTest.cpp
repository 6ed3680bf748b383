// Text of every shape read in pieces and printed a block of lines at a time gives the
// same job as the whole text through the plug-in at once, the way it was read before:
// decoded whole, the last line break dropped, split at every LF and a CR taken off
// each line's end. From a file, through standard input, and one file twice.

#include "pluginModule.h"
#include "testFiles.h"
#include "velkoraPrintProcess.h"

#include <QtCore/QTemporaryDir>
#include <QtCore/QTextCodec>

#include <gtest/gtest.h>

#include <ostream>
#include <tuple>

namespace {

struct StreamedCase
{
    const char *name;
    QByteArray input;
    QStringList options;
    QByteArray encoding = "UTF-8";
};

// Names the case where GoogleTest and CTest list it.
void PrintTo(const StreamedCase &c, std::ostream *out)
{
    *out << c.name;
}

enum class Given { File, StandardInput, FileTwice };

QStringList linesOfTheWhole(const QByteArray &bytes, const QByteArray &encoding)
{
    QString text = QTextCodec::codecForName(encoding)->toUnicode(bytes);
    if (text.isEmpty())
        return {};
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString &line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    }
    return lines;
}

QByteArray jobOfAllLinesAtOnce(const QStringList &lines)
{
    PluginModule plugin;
    EXPECT_TRUE(plugin.isLoaded()) << plugin.error();
    QVector<QByteArray> sendList;
    plugin.printTextData(lines, sendList);
    QByteArray job;
    for (const QByteArray &chunk : sendList)
        job += chunk;
    return job;
}

// Lines from empty to 300 characters, of ASCII and Chinese, so that line ends, blocks
// and pieces fall everywhere.
QByteArray manyLines(int count, const char *ending)
{
    const QString word = QString::fromUtf8("ab 中文 12.50 ");
    QByteArray text;
    for (int i = 0; i < count; ++i)
        text += word.repeated(i % 23).left(i % 301).toUtf8() + ending;
    return text;
}

QByteArray gbkText()
{
    const QByteArray line =
        QTextCodec::codecForName("GBK")->fromUnicode(QString::fromUtf8("合计 12.50 中文 and ASCII "));
    QByteArray text;
    for (int i = 0; i < 9000; ++i)
        text += line.repeated(i % 5) + '\n';
    return text;
}

QByteArray utf16Text()
{
    return QTextCodec::codecForName("UTF-16")->fromUnicode(QString::fromUtf8(manyLines(3000, "\r\n")));
}

// A line of the limit and one just under it, each longer than a piece of the reading.
QByteArray longLines()
{
    const QByteArray chinese = QByteArray("\xE4\xB8\xAD").repeated(33333);
    return "short\n" + chinese + '\n' + chinese.left(99996) + "xyz\n" + QByteArray(100000, 'y');
}

const QStringList nearTheLimit{QStringLiteral("--max-line-bytes"), QStringLiteral("100000")};

using StreamedParam = std::tuple<StreamedCase, Given>;

class StreamedText : public testing::TestWithParam<StreamedParam>
{
};

std::string caseName(const testing::TestParamInfo<StreamedParam> &info)
{
    const char *given[] = {"File", "StandardInput", "FileTwice"};
    return std::string(std::get<0>(info.param).name) + given[int(std::get<1>(info.param))];
}

TEST_P(StreamedText, GivesTheJobOfTheWholeText)
{
    const StreamedCase &c = std::get<0>(GetParam());
    const Given given = std::get<1>(GetParam());
    QTemporaryDir dir;
    const QString input = dir.filePath(QStringLiteral("input.txt"));
    ASSERT_TRUE(writeFile(input, c.input));
    QStringList arguments{QStringLiteral("text"), QStringLiteral("--encoding"), QString::fromLatin1(c.encoding),
                          QStringLiteral("--max-length"), QStringLiteral("100000")};
    arguments += c.options;
    QStringList lines = linesOfTheWhole(c.input, c.encoding);
    if (given == Given::File)
        arguments.append(input);
    if (given == Given::FileTwice) {
        arguments += QStringList{input, input};
        lines += lines;
    }

    const VelkoraPrintRun run = runVelkoraPrint(arguments, given == Given::StandardInput ? c.input : QByteArray());

    EXPECT_EQ(run.exitCode, 0) << run.standardError.toStdString();
    EXPECT_EQ(run.standardError, QString());
    const QByteArray expected = jobOfAllLinesAtOnce(lines);
    EXPECT_EQ(run.standardOutput.size(), expected.size());
    EXPECT_TRUE(run.standardOutput == expected);
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, StreamedText,
    testing::Combine(
        testing::Values(StreamedCase{"Empty", QByteArray(), {}}, StreamedCase{"OneLine", QByteArray("OK\n"), {}},
                        StreamedCase{"OneLineWithoutItsEnd", QByteArray("OK"), {}},
                        StreamedCase{"OnlyLineBreaks", QByteArray("\n\n\r\n"), {}},
                        StreamedCase{"CrLfAndACrAtTheEnd", QByteArray("a\r\n\r\nb\r\nc\r"), {}},
                        StreamedCase{"ByteOrderMark", QByteArray("\xEF\xBB\xBFOK\nzwei\n"), {}},
                        StreamedCase{"LongLinesNearTheLimit", longLines(), nearTheLimit},
                        StreamedCase{"ManyLinesAcrossBlocks", manyLines(5003, "\n"), {}},
                        StreamedCase{"ManyCrLfLinesWithoutTheLastEnd", manyLines(2500, "\r\n") + "end", {}},
                        StreamedCase{"GbkText", gbkText(), {}, "GBK"},
                        StreamedCase{"Utf16Text", utf16Text(), {}, "UTF-16"}),
        testing::Values(Given::File, Given::StandardInput, Given::FileTwice)),
    caseName);

} // namespace
