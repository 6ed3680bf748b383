// Text made into the lines the printer gets, through the real velkora-print, for the
// text command and for text in a print job: characters GBK has no form for, tabs,
// control bytes and NUL. The expected jobs are written out as GBK bytes.

#include "exitStatuses.h"
#include "testFiles.h"
#include "velkoraPrintProcess.h"

#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <tuple>

namespace {

// Feeds small texts to the real velkora-print and compares the job bytes, the whole of standard
// error and the exit status with a table. Each table row is run once through each command, and
// expectedError() adapts the refusal text where the print command words it differently. Messages
// hold %f until the input's path is known, since each test has its own temporary folder. A second,
// smaller suite gives two files to one run to check how warnings are counted across them.
struct LineCase
{
    // Becomes part of the test's name, so it must be unique in the table and made of letters,
    // digits and underscores.
    const char *name;
    // Written to the input file byte for byte; characters outside ASCII are given as UTF-8.
    QByteArray input;
    QStringList options;
    // Nothing when the job is refused.
    QByteArray job;
    // Every line of standard error, %f standing for the input's path.
    QString standardError;
    // Rows that end without a status expect success; a refused row has to name its status.
    int status = exitStatus::done;
};

// Names the case where GoogleTest and CTest list it.
void PrintTo(const LineCase &c, std::ostream *out)
{
    *out << c.name;
}

// Stands for an expanded tab, which fills up to the next stop, by default every 8 columns. After
// "ab" that is 6 spaces, after two Chinese characters (4 columns) 4, after "a" and one Chinese
// character (3 columns) 5. On a stop already, as after "12345678", a tab gives a full 8.
QByteArray spaces(int count)
{
    return QByteArray(count, ' ');
}

// Fills a row, which holds 48 columns. After 45 a tab gives 3 spaces up to the row's end; after 48
// the next row has begun, so it gives 8. After 47 a two-column character has no room and moves to
// the next row, where the tab starts from column 2 and gives 6. With --tab 64 the row's end is the
// stop: 1 column and 47 spaces.
QByteArray xs(int count)
{
    return QByteArray(count, 'x');
}

// U+00A5 in UTF-8, a character that GBK lacks; the cases use it to cause one warning per line.
const char *const yen = "\xC2\xA5";
// One character of three bytes in UTF-8 and two in GBK. It takes two columns, so counting its
// UTF-8 bytes would put a following tab stop in the wrong place.
const char *const middle = "\xE4\xB8\xAD";
const char *const middleGbk = "\xD6\xD0";
// QString::arg fills %1 with the line number and leaves %f alone, as that is not one of its
// markers.
const QString toldYen = QStringLiteral("%f, line %1: \"\u00A5\" (U+00A5) has no GBK form; printed as \"?\"\n");
const QString refusedByRaw = QStringLiteral("; --raw sends control bytes as they are");

// Must stay below the constants it uses, since objects in one file are initialised in the order
// they are written. Some literals are split because a hex escape takes in every hex digit after
// it: \x9F followed by "e" would be read as one longer escape. Inputs with a NUL give their
// length, 6 or 10, as the literal would otherwise end at the first NUL. Eight warnings show five
// and "3 more"; six show five and "1 more", in the singular.
const LineCase cases[] = {
    {"YenPrintedAsAQuestionMark", QByteArray(yen) + "100\n", {}, "?100\r\n", toldYen.arg(1)},
    {"EmojiIsOneCharacter",
     "ok \xF0\x9F\x98\x80!\n",
     {},
     "ok ?!\r\n",
     QStringLiteral("%f, line 1: \"\U0001F600\" (U+1F600) has no GBK form; printed as \"?\"\n")},
    {"SharpSOnTheSecondLine",
     "a\nStra\xC3\x9F"
     "e\n",
     {},
     "a\r\nStra?e\r\n",
     QStringLiteral("%f, line 2: \"\u00DF\" (U+00DF) has no GBK form; printed as \"?\"\n")},
    {"StrictRefusesIt",
     "a\nStra\xC3\x9F"
     "e\n",
     {"--strict"},
     {},
     QStringLiteral(
         "velkora-print: %f, line 2: \"\u00DF\" (U+00DF) has no GBK form; without --strict it prints as \"?\"\n"),
     exitStatus::input},
    {"StrictTakesWhatGbkHas",
     QByteArray(middle)
         + "\xE2\x82\xAC"
           "5\n",
     {"--strict"},
     QByteArray(middleGbk)
         + "\x80"
           "5\r\n",
     {}},
    {"ReplaceChoosesTheStandIn",
     QByteArray(yen) + "5 \xC3\x9F\n",
     {"--replace", "*"},
     "*5 *\r\n",
     QStringLiteral("%f, line 1: \"\u00A5\" (U+00A5) has no GBK form; printed as \"*\"\n"
                    "%f, line 1: \"\u00DF\" (U+00DF) has no GBK form; printed as \"*\"\n")},
    {"AWideStandInTakesTwoColumns",
     QByteArray(yen) + "\tx\n",
     {"--replace", "\u25A0"},
     "\xA1\xF6" + spaces(6) + "x\r\n",
     QStringLiteral("%f, line 1: \"\u00A5\" (U+00A5) has no GBK form; printed as \"\u25A0\"\n")},
    {"AnInvisibleCharacterIsNamedByItsNumber",
     "a\xE2\x80\xAE"
     "b\n",
     {},
     "a?b\r\n",
     QStringLiteral("%f, line 1: U+202E has no GBK form; printed as \"?\"\n")},
    {"WarningsStopAfterFive",
     QByteArray(yen).append('\n').repeated(8),
     {},
     QByteArray("?\r\n").repeated(8),
     toldYen.arg(1) + toldYen.arg(2) + toldYen.arg(3) + toldYen.arg(4) + toldYen.arg(5)
         + QStringLiteral("and 3 more warnings\n")},
    {"OneMoreWarningAfterFive",
     QByteArray(yen).append('\n').repeated(6),
     {},
     QByteArray("?\r\n").repeated(6),
     toldYen.arg(1) + toldYen.arg(2) + toldYen.arg(3) + toldYen.arg(4) + toldYen.arg(5)
         + QStringLiteral("and 1 more warning\n")},

    {"TabAtTheStart", "\tx\n", {}, spaces(8) + "x\r\n", {}},
    {"TabAfterAscii", "ab\tc\n", {}, "ab" + spaces(6) + "c\r\n", {}},
    {"TabAfterChinese",
     QByteArray(middle) + "\xE6\x96\x87\tx\n",
     {},
     QByteArray(middleGbk) + "\xCE\xC4" + spaces(4) + "x\r\n",
     {}},
    {"TabAfterAnOddColumn",
     "a" + QByteArray(middle) + "\tx\n",
     {},
     "a" + QByteArray(middleGbk) + spaces(5) + "x\r\n",
     {}},
    {"TabOnAStop", "12345678\tx\n", {}, "12345678" + spaces(8) + "x\r\n", {}},
    {"TwoTabs", "\t\tx\n", {}, spaces(16) + "x\r\n", {}},
    {"TheEuroIsOneGbkByte", "\xE2\x82\xAC\tx\n", {}, "\x80" + spaces(7) + "x\r\n", {}},
    {"TabEveryFourColumns",
     QByteArray(middle) + "\tx\tyz\n",
     {"--tab", "4"},
     QByteArray(middleGbk) + spaces(2) + "x" + spaces(3) + "yz\r\n",
     {}},
    {"TabNearTheRowEnd", xs(45) + "\ty\n", {}, xs(45) + spaces(3) + "y\r\n", {}},
    {"TabOnAFullRow", xs(48) + "\ty\n", {}, xs(48) + spaces(8) + "y\r\n", {}},
    {"TabAfterACharacterTheRowHadNoRoomFor",
     xs(47) + middle + "\ty\n",
     {},
     xs(47) + middleGbk + spaces(6) + "y\r\n",
     {}},
    {"AWideTabStopsAtTheRowEnd", "a\tb\n", {"--tab", "64"}, "a" + spaces(47) + "b\r\n", {}},
    {"TabsExpandedNoLongerThanTheLineLimit", "\t\tx\n", {"--max-line-bytes", "16"}, spaces(16) + "x\r\n", {}},
    {"TabsExpandedBeyondTheLineLimit",
     "ok\n\t\t\tx\n",
     {"--max-line-bytes", "16"},
     {},
     QStringLiteral("velkora-print: %f, line 2: longer than 16 characters once its tabs are expanded; "
                    "--max-line-bytes sets the limit\n"),
     exitStatus::input},

    {"EscapeRefused",
     "ok\n\x1B@\n",
     {},
     {},
     QStringLiteral("velkora-print: %f, line 2: control byte 0x1B (ESC), which the printer would take as a command")
         + refusedByRaw + '\n',
     exitStatus::input},
    {"EscapeSentWithRaw", "ok\n\x1B@\n", {"--raw"}, "ok\r\n\x1B@\r\n", {}},
    {"BellSentWithRaw",
     "\x07"
     "ding\n",
     {"--raw"},
     "\x07"
     "ding\r\n",
     {}},
    {"RawLeavesTabs", "a\tb\n", {"--raw"}, "a\tb\r\n", {}},
    {"DeleteRefused",
     "a\x7F\n",
     {},
     {},
     QStringLiteral("velkora-print: %f, line 1: control byte 0x7F (DEL), which the printer would take as a command")
         + refusedByRaw + '\n',
     exitStatus::input},
    {"CarriageReturnWithinALineRefused",
     "a\rb\r\n",
     {},
     {},
     QStringLiteral("velkora-print: %f, line 1: control byte 0x0D (CR), which the printer would take as a command")
         + refusedByRaw + '\n',
     exitStatus::input},
    {"FormFeedOnALastLineWithoutItsEnd",
     "a\nb\x0C",
     {},
     {},
     QStringLiteral("velkora-print: %f, line 2: control byte 0x0C (FF), which the printer would take as a command")
         + refusedByRaw + '\n',
     exitStatus::input},
    {"WarningsBeforeTheRefusal",
     QByteArray(yen) + "\n\x1B\n",
     {},
     {},
     toldYen.arg(1)
         + QStringLiteral(
             "velkora-print: %f, line 2: control byte 0x1B (ESC), which the printer would take as a command")
         + refusedByRaw + '\n',
     exitStatus::input},

    {"NulRefused",
     QByteArray("ab\0cd\n", 6),
     {},
     {},
     QStringLiteral("velkora-print: %f, line 1: control byte 0x00 (NUL), where the plug-in would cut the line")
         + refusedByRaw + '\n',
     exitStatus::input},
    {"NulWithRawToldOnceAndTheLineCutThere",
     QByteArray("ab\0cd\0e\nf\n", 10),
     {"--raw"},
     "ab\r\nf\r\n",
     QStringLiteral("%f, line 1: NUL byte; the plug-in cuts the line there\n")},
};

// Both suites below take their commands from here, so a name added runs through the whole table
// and through the shared warning cap.
const char *const commands[] = {"text", "print"};

using CommandAndCase = std::tuple<const char *, LineCase>;

// Has no state of its own; TEST_P needs a named class to attach its parameters to.
class PrinterLines : public testing::TestWithParam<CommandAndCase>
{
};

// A refusal in a print job says the file was read as text for want of a picture.
QString expectedError(const char *command, const LineCase &c)
{
    QString expected = c.standardError;
    // The wrapper makes this a comparison of the text; two plain char pointers would compare
    // addresses.
    if (c.status == exitStatus::input && QLatin1String(command) == QLatin1String("print")) {
        // Takes off the final line break so that the addition lands on the refusal's own line.
        // This relies on the refusal being the last line, as it is even in the row that warns
        // first.
        expected.chop(1);
        expected += QStringLiteral("; nor is it a picture the toolkit reads\n");
    }
    return expected;
}

TEST_P(PrinterLines, GiveTheJobAndTheWarningsTheTextCallsFor)
{
    const char *const command = std::get<0>(GetParam());
    const LineCase &c = std::get<1>(GetParam());
    QTemporaryDir dir;
    const QString input = dir.filePath(QStringLiteral("r.txt"));
    const QString job = dir.filePath(QStringLiteral("job.bin"));
    ASSERT_TRUE(writeFile(input, c.input));

    const VelkoraPrintRun run = runVelkoraPrint(QStringList{QLatin1String(command), input, QStringLiteral("--to"), job}
                                                + c.options);

    EXPECT_EQ(run.exitCode, c.status) << run.standardError.toStdString();
    // Replaces each %f, as some rows expect several lines. The whole text is compared, so an extra
    // warning fails the test as surely as a missing one.
    EXPECT_EQ(run.standardError.toStdString(),
              QString(expectedError(command, c)).replace(QStringLiteral("%f"), input).toStdString());
    // Hex makes a mismatch in control or GBK bytes readable. A refused run must leave no file, not
    // even an empty one.
    if (c.status == exitStatus::done)
        EXPECT_EQ(readFile(job).toHex(' '), c.job.toHex(' '));
    else
        EXPECT_FALSE(QFileInfo::exists(job));
}

// Combine pairs each command with each table row.
INSTANTIATE_TEST_SUITE_P(Inputs, PrinterLines, testing::Combine(testing::ValuesIn(commands), testing::ValuesIn(cases)),
                         [](const testing::TestParamInfo<CommandAndCase> &info) {
                             // Gives names such as text_TabOnAStop, so one row can be run alone
                             // for one command.
                             return std::string(std::get<0>(info.param)) + "_" + std::get<1>(info.param).name;
                         });

class SeveralTexts : public testing::TestWithParam<const char *>
{
};

// The cap is the job's, not each file's: here 8 warnings from two files.
TEST_P(SeveralTexts, ShareOneCapOnWarnings)
{
    QTemporaryDir dir;
    const QString first = dir.filePath(QStringLiteral("a.txt"));
    const QString second = dir.filePath(QStringLiteral("b.txt"));
    const QString job = dir.filePath(QStringLiteral("job.bin"));
    // Four warnings per file stay below the cap of five, so a cap kept per file would show all
    // eight.
    const QByteArray fourYen = QByteArray(yen).append('\n').repeated(4);
    ASSERT_TRUE(writeFile(first, fourYen));
    ASSERT_TRUE(writeFile(second, fourYen));

    const VelkoraPrintRun run = runVelkoraPrint({QLatin1String(GetParam()), first, second, QStringLiteral("--to"),
                                                 job});

    EXPECT_EQ(run.exitCode, 0) << run.standardError.toStdString();
    const QString expected =
        toldYen.arg(1).replace(QStringLiteral("%f"), first) + toldYen.arg(2).replace(QStringLiteral("%f"), first)
        + toldYen.arg(3).replace(QStringLiteral("%f"), first) + toldYen.arg(4).replace(QStringLiteral("%f"), first)
        + toldYen.arg(1).replace(QStringLiteral("%f"), second) + QStringLiteral("and 3 more warnings\n");
    EXPECT_EQ(run.standardError.toStdString(), expected.toStdString());
    // The cap limits what is told, not what is printed: all eight lines are in the job.
    EXPECT_EQ(readFile(job), QByteArray("?\r\n").repeated(8));
}

INSTANTIATE_TEST_SUITE_P(Commands, SeveralTexts, testing::ValuesIn(commands),
                         [](const testing::TestParamInfo<const char *> &info) { return std::string(info.param); });

} // namespace
