// The encoding a text is read in: a byte-order mark is read as what it names, text not
// valid in the encoding given is told with the encodings it reads whole in, the
// system's own first, and --encoding ANSI is the locale's character set. The locales
// are made here with localedef, as a GBK and a windows-1252 system have them.

#include "exitStatuses.h"
#include "testFiles.h"
#include "velkoraPrintProcess.h"

#include <QtCore/QDir>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

namespace {

struct EncodingCase
{
    const char *name;
    // The locale velkora-print runs in.
    const char *locale;
    QByteArray text;
    // --encoding's value; none where empty.
    const char *encoding;
    // The job, with its CR LF; or, where the text is refused, the message after the
    // file's name.
    QByteArray job;
    const char *refusal;
};

void PrintTo(const EncodingCase &c, std::ostream *out)
{
    *out << c.name;
}

class Locales
{
public:
    Locales()
    {
        for (const auto &locale : {QStringList{QStringLiteral("zh_CN"), QStringLiteral("GBK")},
                                   QStringList{QStringLiteral("en_US"), QStringLiteral("CP1252")}}) {
            QProcess localedef;
            localedef.start(QStringLiteral("localedef"), {QStringLiteral("-i"), locale.at(0), QStringLiteral("-f"),
                                                          locale.at(1), dir.filePath(locale.join(QLatin1Char('.')))});
            made = made && localedef.waitForFinished(60000) && localedef.exitStatus() == QProcess::NormalExit
                   && localedef.exitCode() == 0;
        }
    }

    QProcessEnvironment environment(const char *locale) const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("LOCPATH"), dir.path());
        environment.insert(QStringLiteral("LC_ALL"), QString::fromLatin1(locale));
        // For sanitizer builds: glibc keeps what it made of LOCPATH.
        environment.insert(QStringLiteral("LSAN_OPTIONS"), QStringLiteral("suppressions=%1:print_suppressions=0")
                                                               .arg(QStringLiteral(VELKORA_LOCALE_LEAK_SUPPRESSIONS)));
        return environment;
    }

    bool made = true;

private:
    QTemporaryDir dir;
};

class TextEncoding : public testing::TestWithParam<EncodingCase>
{
protected:
    static void SetUpTestSuite() { locales = std::make_unique<Locales>(); }
    static void TearDownTestSuite() { locales.reset(); }

    static std::unique_ptr<Locales> locales;
    QTemporaryDir dir;
};

std::unique_ptr<Locales> TextEncoding::locales;

TEST_P(TextEncoding, IsReadAsItsMarkOrTheLocaleSaysOrNamedInTheRefusal)
{
    ASSERT_TRUE(locales->made) << "localedef made no locale";
    const EncodingCase &c = GetParam();
    const QString text = dir.filePath(QStringLiteral("t.txt"));
    ASSERT_TRUE(writeFile(text, c.text));
    const QString job = dir.filePath(QStringLiteral("job.bin"));
    QStringList arguments{QStringLiteral("text"), text, QStringLiteral("--to"), job};
    if (*c.encoding != '\0')
        arguments << QStringLiteral("--encoding") << QString::fromLatin1(c.encoding);

    const VelkoraPrintRun run = runVelkoraPrint(arguments, QByteArray(), locales->environment(c.locale));

    if (*c.refusal == '\0') {
        EXPECT_EQ(run.exitCode, exitStatus::done) << run.standardError.toStdString();
        EXPECT_EQ(readFile(job).toHex(' ').toStdString(), c.job.toHex(' ').toStdString());
        return;
    }
    EXPECT_EQ(run.exitCode, exitStatus::input);
    EXPECT_EQ(run.standardError.toStdString(),
              QStringLiteral("velkora-print: %1, %2\n").arg(text, QString::fromLatin1(c.refusal)).toStdString());
    EXPECT_FALSE(QFile::exists(job));
}

// 维尔 in GBK, in UTF-8 and in UTF-16 each way (维 alone in UTF-8 is not GBK text, as
// 维尔 is); "Crème" in windows-1252, whose bytes
// make GBK text too (è before a letter), and "café au lait", whose é before a space
// does not.
const QByteArray gbkText("\xCE\xAC\xB6\xFB\n");
const QByteArray gbkJob("\xCE\xAC\xB6\xFB\r\n");
const QByteArray utf8Text("\xE7\xBB\xB4\xE5\xB0\x94\n");
const QByteArray cremeText("Cr\xE8me\n");

INSTANTIATE_TEST_SUITE_P(
    MarksGuessesAndTheSystemsOwn, TextEncoding,
    testing::Values(
        EncodingCase{"Utf8Mark", "C.UTF-8", "\xEF\xBB\xBF" + utf8Text, "", gbkJob, ""},
        EncodingCase{"Utf16LittleEndianMark", "C.UTF-8", QByteArray("\xFF\xFE\xF4\x7E\x14\x5C\n\0", 8), "", gbkJob, ""},
        EncodingCase{"Utf16BigEndianMark", "C.UTF-8", QByteArray("\xFE\xFF\x7E\xF4\x5C\x14\0\n", 8), "", gbkJob, ""},
        EncodingCase{"MarkOverTheEncodingGiven", "C.UTF-8", QByteArray("\xFF\xFE\xF4\x7E\x14\x5C\n\0", 8), "GBK",
                     gbkJob, ""},
        EncodingCase{"MarkedTextInvalidIsToldWithoutGuesses", "C.UTF-8", QByteArray("\xFF\xFEz\0\0\xD8\n\0", 8), "", "",
                     "line 1, offset 4: not valid UTF-16LE text"},
        EncodingCase{"GbkOnAUtf8System", "C.UTF-8", gbkText, "", "",
                     "line 1, offset 2: not valid UTF-8 text (it reads as GBK or windows-1252: try --encoding GBK)"},
        EncodingCase{"Windows1252OnAGbkSystem", "zh_CN.GBK", cremeText, "", "",
                     "line 1, offset 2: not valid UTF-8 text (it reads as GBK or windows-1252: try --encoding GBK)"},
        EncodingCase{"Windows1252OnAWindows1252System", "en_US.CP1252", cremeText, "", "",
                     "line 1, offset 2: not valid UTF-8 text (it reads as windows-1252 or GBK: try --encoding "
                     "windows-1252)"},
        EncodingCase{"Windows1252ThatNoGbkReads", "C.UTF-8", "caf\xE9 au lait\n", "", "",
                     "line 1, offset 3: not valid UTF-8 text (it reads as windows-1252: try --encoding windows-1252)"},
        EncodingCase{"Utf8GivenAsGbk", "C.UTF-8", "\xE7\xBB\xB4\n", "GBK", "",
                     "line 1, offset 2: not valid GBK text (it reads as UTF-8 or windows-1252: try --encoding UTF-8)"},
        EncodingCase{"AnsiOnAGbkSystem", "zh_CN.GBK", gbkText, "ANSI", gbkJob, ""},
        EncodingCase{"AnsiOnAWindows1252System", "en_US.CP1252", cremeText, "ansi", "Cr\xA8\xA8me\r\n", ""},
        EncodingCase{"AnsiOnAUtf8System", "C.UTF-8", utf8Text, "ANSI", gbkJob, ""}),
    [](const testing::TestParamInfo<EncodingCase> &info) { return std::string(info.param.name); });

TEST(TextEncodingHelp, NamesTheEncodingsAndWhatAnsiIsHere)
{
    const Locales locales;
    ASSERT_TRUE(locales.made) << "localedef made no locale";
    const VelkoraPrintRun run = runVelkoraPrint({QStringLiteral("text"), QStringLiteral("--help")}, QByteArray(),
                                                locales.environment("zh_CN.GBK"));
    ASSERT_EQ(run.exitCode, exitStatus::done);
    const QString help = QString::fromLatin1(run.standardOutput).simplified();
    for (const char *named : {"UTF-16LE", "GB18030", "Big5", "Shift_JIS", "windows-1250 to windows-1258",
                              "or ANSI, this system's own (here GBK)", "byte-order mark"})
        EXPECT_TRUE(help.contains(QString::fromLatin1(named))) << named << " in " << help.toStdString();
}

} // namespace
