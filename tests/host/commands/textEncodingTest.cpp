// Text in encodings other than UTF-8: bytes the encoding has no reading for are refused
// with the place they begin, whether the codec counts them (the toolkit's own) or puts
// U+FFFD in their place (ICU's); a U+FFFD the text encodes, and a character with two
// forms, print.

#include "exitStatuses.h"
#include "testFiles.h"
#include "velkoraPrintProcess.h"

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

namespace {

struct EncodedCase
{
    const char *name;
    const char *encoding;
    QByteArray text;
    // After the file's name; empty where the text is valid.
    const char *refusal;
};

void PrintTo(const EncodedCase &c, std::ostream *out)
{
    *out << c.name;
}

class EncodedText : public testing::TestWithParam<EncodedCase>
{
protected:
    QTemporaryDir dir;
};

TEST_P(EncodedText, IsRefusedWhereItsBytesAreInvalid)
{
    const EncodedCase &c = GetParam();
    const QString text = dir.filePath(QStringLiteral("t.txt"));
    ASSERT_TRUE(writeFile(text, c.text));
    const QString job = dir.filePath(QStringLiteral("job.bin"));

    for (const char *command : {"text", "print"}) {
        const VelkoraPrintRun run = runVelkoraPrint({QString::fromLatin1(command), text, QStringLiteral("--encoding"),
                                                     QString::fromLatin1(c.encoding), QStringLiteral("--to"), job});

        if (*c.refusal == '\0') {
            EXPECT_EQ(run.exitCode, 0) << command << ": " << run.standardError.toStdString();
            EXPECT_TRUE(QFile::remove(job)) << command;
            continue;
        }
        EXPECT_EQ(run.exitCode, exitStatus::input) << command;
        EXPECT_TRUE(run.standardError.startsWith(QStringLiteral("velkora-print: %1, %2 text").arg(text, c.refusal)))
            << command << ": " << run.standardError.toStdString();
        EXPECT_EQ(run.standardError.count(QLatin1Char('\n')), 1) << run.standardError.toStdString();
        EXPECT_FALSE(QFile::exists(job)) << command;
    }
}

// A form of U+FFFD that the piece boundary, 64 KiB in, cuts in two.
QByteArray replacementAcrossPieces()
{
    return QByteArray(65534, 'a') + "\x84\x31\xA4\x37\n";
}

INSTANTIATE_TEST_SUITE_P(
    Encodings, EncodedText,
    testing::Values(
        EncodedCase{"GbkLeadByteBeforeALineFeed", "GBK", "ab\x81\n", "line 1, offset 2: not valid GBK"},
        EncodedCase{"GbkCutOffAtTheEnd", "GBK", "ok\nab\x81", "line 2, offset 5: not valid GBK"},
        EncodedCase{"GbkFarIn", "GBK", QByteArray("fine\n").repeated(30000) + "\xFE\x7F\n",
                    "line 30001, offset 150000: not valid GBK"},
        EncodedCase{"Gb18030FourByteFormCutShort", "GB18030", "a\n\x81\x30\n", "line 2, offset 2: not valid GB18030"},
        EncodedCase{"Gb18030BeyondUnicode", "GB18030", "\xE3\x32\x9A\x36\n", "line 1, offset 0: not valid GB18030"},
        EncodedCase{"Big5LeadByteAlone", "Big5", "ab\xA1\n", "line 1, offset 2: not valid Big5"},
        EncodedCase{"ShiftJisUnusedByte", "Shift_JIS", "x\n\xA0\n", "line 2, offset 2: not valid Shift_JIS"},
        EncodedCase{"Utf16LoneSurrogate", "UTF-16LE", QByteArray("a\0\0\xD8\n\0", 6),
                    "line 1, offset 2: not valid UTF-16LE"},
        EncodedCase{"Utf16OddByteAtTheEnd", "UTF-16LE", QByteArray("a\0\n\0b", 5),
                    "line 2, offset 4: not valid UTF-16LE"},
        EncodedCase{"Utf8CutShortBeforeALineFeed", "UTF-8", "ok\n\xE4\xB8\n", "line 2, offset 3: not valid UTF-8"},
        EncodedCase{"Gb18030ReplacementItEncodes", "GB18030", "\x84\x31\xA4\x37\n", ""},
        EncodedCase{"Gb18030ReplacementAcrossPieces", "GB18030", replacementAcrossPieces(), ""},
        EncodedCase{"Utf16ReplacementItEncodes", "UTF-16LE", QByteArray("\xFD\xFF\n\0", 4), ""},
        EncodedCase{"ShiftJisCharacterOfTwoForms", "Shift_JIS", "\xED\x40\n", ""}),
    [](const testing::TestParamInfo<EncodedCase> &info) { return std::string(info.param.name); });

} // namespace
