// Each way a job can go wrong: its exit status, one line naming what failed, and
// no job file left behind.

#include "exitStatuses.h"
#include "testFiles.h"
#include "velkoraPrintProcess.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>

namespace {

// Runs velkora-print as a process on jobs that must fail and compares its exit status, its
// messages and what it leaves on disk. A BadCase is one row of the large table; for each row the
// BadInput fixture builds a fresh folder of sample files, and the test body puts that folder's
// path into the arguments and the expected message before the run. The tests after the table use
// the same runner for the place of --plugin on the command line, for --list-entries, and for a
// copy of the built module altered to need another Qt.
struct BadCase
{
    // Becomes part of the GoogleTest test name, so it keeps to letters and digits and must be
    // unique in the table.
    const char *name;
    // May hold %d as the message does: the table's values are made apart from any fixture, so the
    // folder's path is not known until the test runs.
    QStringList arguments;
    // Passed to the process as its input; it matters to the text jobs that name no file, such as
    // InvalidStandardInput.
    QByteArray input;
    int status;
    // In the message; %d stands for the test's directory.
    QString message;
};

// Names the case where GoogleTest and CTest list it.
void PrintTo(const BadCase &c, std::ostream *out)
{
    *out << c.name;
}

class BadInput : public testing::TestWithParam<BadCase>
{
protected:
    // Each case gets the whole set of files, whichever it uses. A fatal failure in here, also one
    // inside write(), keeps GoogleTest from running the test body, so no case runs on a half-made
    // folder.
    void SetUp() override
    {
        // The job files of the table go into this folder of their own, so that after a run
        // anything found in it was left by the job and is not one of the samples.
        ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("out")));
        // 40 x 40 is 1600 pixels: over --max-pixels 1000 as it stands, but under 2000, so that
        // with --fit it is the scaled size, 576 x 576 or 331776 pixels, that goes over the limit.
        QImage picture(40, 40, QImage::Format_RGB32);
        picture.fill(Qt::gray);
        ASSERT_TRUE(picture.save(dir.filePath(QStringLiteral("good.png"))));
        const QByteArray good = readFile(dir.filePath(QStringLiteral("good.png")));
        ASSERT_FALSE(good.isEmpty());
        write(QStringLiteral("truncated.png"), good.left(good.size() / 2));
        QByteArray corrupt = good;
        // The chunk's type takes four bytes and the zlib header two more, so +6 is the first byte
        // of the compressed data. The signature, the picture's size and the chunk lengths stay as
        // they were, and only decoding the data or checking its sum can show the damage.
        const int imageData = corrupt.indexOf("IDAT") + 6;
        // XOR with a value other than zero changes the byte whatever it was, so the file is sure
        // to differ from good.png.
        corrupt[imageData] = char(corrupt.at(imageData) ^ 0x5A);
        write(QStringLiteral("corrupt.png"), corrupt);
        write(QStringLiteral("notapicture.png"), "just some text\n");
        write(QStringLiteral("invalid.txt"), "fine\nalso fine\nbad \xC3\x28 byte\n");
        // E4 opens a three-byte character and the file ends after two of its bytes. The offset
        // told is that of the opening byte: 5 for the first line and 22 for the words before it
        // make 27.
        write(QStringLiteral("cut.txt"), "fine\nends in the middle of \xE4\xB8");
        write(QStringLiteral("farinvalid.txt"), QByteArray("fine line\n").repeated(20000) + "bad \xFF byte\n");
        write(QStringLiteral("invalidthenlong.txt"), "fine\nbad \xC3\x28 byte\n" + QByteArray(101, 'x') + "\n");
        // Its one line has two bytes, just over a --max-line-bytes of 1. As a job it makes two
        // chunks, which is the total in the message for /dev/full.
        write(QStringLiteral("good.txt"), "OK\n");
        write(QStringLiteral("longline.txt"), "short\nshort\n" + QByteArray(101, 'x') + "\nshort\n");
        // Three times the limit of 1048576 bytes that holds without --max-line-bytes, and not one
        // line end: the job has to fail on the length rather than go on collecting the line.
        write(QStringLiteral("endless.txt"), QByteArray(3 << 20, 'x'));
        // 4000 lines come to 12.0 m of paper, about 3 mm a line, which is over the 10 m allowed
        // when --max-length is not given.
        write(QStringLiteral("lines.txt"), QByteArray("x\n").repeated(4000));
        write(QStringLiteral("empty.png"), QByteArray());
        // The PNG signature takes 8 bytes, the first chunk's length and type 8 more and the width
        // 4: at 20 bytes the file stops just before the height, so it is known as a PNG but gives
        // no size.
        write(QStringLiteral("header.png"), good.left(20));
        // The height alone makes the length: 30000 rows come to 3.8 m, over the 3.5 of the case,
        // and the limit the message proposes is rounded up to a whole 4. At 8 pixels wide a row
        // needs a single byte of picture.
        QImage tall(8, 30000, QImage::Format_Mono);
        tall.fill(0);
        ASSERT_TRUE(tall.save(dir.filePath(QStringLiteral("tall.png"))));
        ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("adir")));
    }
    void write(const QString &name, const QByteArray &bytes) { ASSERT_TRUE(writeFile(dir.filePath(name), bytes)); }
    // Takes its text by value because QString::replace works in place; the table's own strings
    // keep their %d.
    QString resolved(QString text) const { return text.replace(QStringLiteral("%d"), dir.path()); }

    QTemporaryDir dir;
};

TEST_P(BadInput, SaysWhatFailedAndLeavesNoFile)
{
    const BadCase &c = GetParam();
    QStringList arguments;
    for (const QString &argument : c.arguments)
        arguments.append(resolved(argument));

    const VelkoraPrintRun run = runVelkoraPrint(arguments, c.input);

    EXPECT_EQ(run.exitCode, c.status);
    EXPECT_TRUE(run.standardError.startsWith(QStringLiteral("velkora-print: "))) << run.standardError.toStdString();
    // The expected text may be any part of the message, so a case can leave out wording that comes
    // from the system or a library, such as a loader's reason.
    EXPECT_TRUE(run.standardError.contains(resolved(c.message))) << run.standardError.toStdString();
    // One line end in the whole output also holds the tool to escaping what it quotes: the line
    // break given to --replace has to appear as \n, since printed raw it would make a second line.
    EXPECT_EQ(run.standardError.count(QLatin1Char('\n')), 1) << run.standardError.toStdString();
    // Hidden entries are listed too, so a leftover under a dot name counts as well.
    // OutputIsADirectory names this folder itself as the destination, and it must still be empty
    // afterwards.
    EXPECT_EQ(
        QDir(dir.filePath(QStringLiteral("out"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
        QStringList());
    EXPECT_EQ(run.standardOutput, QByteArray());
}

// Lies inside the folder that the test lists at the end; a job file written anywhere else would
// not be noticed.
const QString job = QStringLiteral("%d/out/job.bin");
const QString to = QStringLiteral("--to");

// Some rows pin which of two mistakes is told. FirstOfTwoBadValuesIsTold gives --max-length -1
// before --tab 0 and expects the tab, so the order on the command line does not decide.
// MistypedCommandWithItsOptions expects the unknown command, not a complaint about --to. Bounds
// are tried one step outside where the range ends: width 577 for 576 dots, tab stops 0 and 65 for
// 1 to 64.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadInput,
    testing::Values(
        BadCase{"MissingTextFile",
                {"text", "%d/missing.txt", to, job},
                {},
                exitStatus::input,
                "cannot read %d/missing.txt"},
        BadCase{"MissingPicture",
                {"image", "%d/missing.png", to, job},
                {},
                exitStatus::input,
                "cannot read the picture %d/missing.png"},
        BadCase{"MissingFileToPrint",
                {"print", "%d/missing.txt", to, job},
                {},
                exitStatus::input,
                "cannot read %d/missing.txt: No such file or directory"},
        BadCase{"TruncatedPicture",
                {"image", "%d/truncated.png", to, job},
                {},
                exitStatus::input,
                "cannot read the picture %d/truncated.png"},
        BadCase{"CorruptPicture",
                {"image", "%d/corrupt.png", to, job},
                {},
                exitStatus::input,
                "cannot read the picture %d/corrupt.png: damaged or cut short"},
        BadCase{"NotAPicture",
                {"image", "%d/notapicture.png", to, job},
                {},
                exitStatus::input,
                "cannot read the picture %d/notapicture.png"},
        BadCase{"InvalidUtf8",
                {"text", "%d/good.txt", "%d/invalid.txt", to, job},
                {},
                exitStatus::input,
                "%d/invalid.txt, line 3, offset 19: not valid UTF-8"},
        BadCase{"InvalidSeveralPiecesIn",
                {"text", "%d/farinvalid.txt", to, job},
                {},
                exitStatus::input,
                "%d/farinvalid.txt, line 20001, offset 200004: not valid UTF-8"},
        BadCase{"LongLineToldBeforeAnEarlierInvalidOne",
                {"text", "%d/invalidthenlong.txt", "--max-line-bytes", "100", to, job},
                {},
                exitStatus::input,
                "%d/invalidthenlong.txt, line 3: longer than 100 bytes"},
        BadCase{"Utf8CutOffAtTheEnd",
                {"text", "%d/cut.txt", to, job},
                {},
                exitStatus::input,
                "%d/cut.txt, line 2, offset 27: not valid UTF-8"},
        BadCase{"InvalidStandardInput", {"text", to, job}, "\xFF\n", exitStatus::input, "standard input, line 1"},
        BadCase{"PluginMissing",
                {"text", "%d/good.txt", "--plugin", "%d/none.so", to, job},
                {},
                exitStatus::plugin,
                "cannot load the plug-in %d/none.so"},
        BadCase{"PluginNotALibrary",
                {"text", "%d/good.txt", "--plugin", "%d/good.txt", to, job},
                {},
                exitStatus::plugin,
                "cannot load the plug-in %d/good.txt"},
        BadCase{"PluginLacksEntry",
                {"image", "%d/good.png", "--plugin", VELKORA_PARTIAL_PLUGIN_PATH, to, job},
                {},
                exitStatus::plugin,
                "has no entry GetSendBuffer"},
        BadCase{"UnwritableOutput",
                {"text", "%d/good.txt", to, "%d/out/no/such/dir/job.bin"},
                {},
                exitStatus::delivery,
                "cannot write %d/out/no/such/dir/job.bin"},
        BadCase{"OutputIsADirectory",
                {"text", "%d/good.txt", to, "%d/out"},
                {},
                exitStatus::delivery,
                "cannot write %d/out"},
        BadCase{"FullDevice",
                {"text", "%d/good.txt", to, "/dev/full"},
                {},
                exitStatus::delivery,
                "cannot write to /dev/full: No space left on device; delivered 0 of 2 chunks (0 bytes handed to the "
                "system)"},
        BadCase{
            "UnknownOption", {"text", "--frobnicate", to, job}, {}, exitStatus::usage, "Unknown option 'frobnicate'"},
        BadCase{"UnknownCommand", {"scan"}, {}, exitStatus::usage, "unknown command scan"},
        BadCase{"MistypedCommandWithItsOptions",
                {"txet", "%d/good.txt", to, job},
                {},
                exitStatus::usage,
                "unknown command txet; see velkora-print --help"},
        BadCase{"UnknownCommandWithAControlCharacter", {"sc\x1Bn"}, {}, exitStatus::usage, "unknown command sc\\x1Bn;"},
        BadCase{"UnknownDithering",
                {"image", "%d/good.png", "--dither", "ordered", to, job},
                {},
                exitStatus::usage,
                "unknown dithering ordered"},
        BadCase{"ThresholdOutOfRange",
                {"image", "%d/good.png", "--dither", "threshold=300", to, job},
                {},
                exitStatus::usage,
                "--dither threshold=300: 300 is above 255; give threshold=N with N from 0 to 255"},
        BadCase{
            "WidthTooWide", {"image", "%d/good.png", "--width", "577", to, job}, {}, exitStatus::usage, "--width 577"},
        BadCase{"TwoPictures",
                {"image", "%d/good.png", "%d/good.png", to, job},
                {},
                exitStatus::usage,
                "image takes one picture"},
        BadCase{"UnknownEncoding",
                {"text", "%d/good.txt", "--encoding", "klingon", to, job},
                {},
                exitStatus::usage,
                "unknown text encoding klingon"},
        BadCase{"BadSerialSetting",
                {"text", "%d/good.txt", to, "serial:/dev/ttyS0?parity=odd"},
                {},
                exitStatus::usage,
                "unknown setting parity"},
        BadCase{"BadTcpAddress",
                {"text", "%d/good.txt", to, "tcp://printer:port"},
                {},
                exitStatus::usage,
                "bad destination tcp://printer:port"},
        BadCase{"NoSuchSerialPort",
                {"text", "%d/good.txt", to, "serial:%d/out/ttyNone"},
                {},
                exitStatus::delivery,
                "cannot open the serial port %d/out/ttyNone"},
        BadCase{"LineOverTheLimit",
                {"text", "%d/good.txt", "%d/longline.txt", "--max-line-bytes", "100", to, job},
                {},
                exitStatus::input,
                "%d/longline.txt, line 3: longer than 100 bytes; --max-line-bytes sets the limit"},
        BadCase{"LineOverALimitOfOneByte",
                {"text", "%d/good.txt", "--max-line-bytes", "1", to, job},
                {},
                exitStatus::input,
                "%d/good.txt, line 1: longer than 1 byte; --max-line-bytes sets the limit"},
        BadCase{"LineWithoutAnEnd",
                {"text", "%d/endless.txt", to, job},
                {},
                exitStatus::input,
                "%d/endless.txt, line 1: longer than 1048576 bytes"},
        BadCase{"StandardInputLineOverTheLimit",
                {"text", "--max-line-bytes", "4", to, job},
                "four\nfive!\n",
                exitStatus::input,
                "standard input, line 2: longer than 4 bytes"},
        BadCase{"StandInGbkHasNoFormFor",
                {"text", "%d/good.txt", "--replace", "\u00A5", to, job},
                {},
                exitStatus::usage,
                "--replace \u00A5: GBK has no form for it either; give one it has"},
        BadCase{"StandInOfTwoCharacters",
                {"print", "%d/good.txt", "--replace", "ab", to, job},
                {},
                exitStatus::usage,
                "--replace ab: give one printable character"},
        BadCase{"StandInAControlByte",
                {"text", "%d/good.txt", "--replace", "\t", to, job},
                {},
                exitStatus::usage,
                "give one printable character"},
        BadCase{"StandInAnEscape",
                {"text", "%d/good.txt", "--replace", "\x1B", to, job},
                {},
                exitStatus::usage,
                "--replace \\x1B: give one printable character"},
        BadCase{"StandInALineBreak",
                {"print", "%d/good.txt", "--replace", "\n", to, job},
                {},
                exitStatus::usage,
                "--replace \\n: give one printable character"},
        BadCase{"NoTabStops",
                {"text", "%d/good.txt", "--tab", "0", to, job},
                {},
                exitStatus::usage,
                "--tab 0: give a whole number from 1 to 64"},
        BadCase{"TabStopsBeyondTheLine",
                {"print", "%d/good.txt", "--tab", "65", to, job},
                {},
                exitStatus::usage,
                "--tab 65"},
        BadCase{"FirstOfTwoBadValuesIsTold",
                {"text", "%d/good.txt", "--max-length", "-1", "--tab", "0", to, job},
                {},
                exitStatus::usage,
                "--tab 0: give a whole number from 1 to 64"},
        BadCase{"BadLineLimit",
                {"text", "%d/good.txt", "--max-line-bytes", "0", to, job},
                {},
                exitStatus::usage,
                "--max-line-bytes 0"},
        BadCase{"TextOverThePaperLimit",
                {"text", "%d/lines.txt", to, job},
                {},
                exitStatus::input,
                "the job takes 12.0 m of paper, more than --max-length 10 allows; give --max-length 12 to print it"},
        BadCase{"PictureOverThePaperLimit",
                {"image", "%d/tall.png", "--max-length", "3.5", to, job},
                {},
                exitStatus::input,
                "the job takes 3.8 m of paper, more than --max-length 3.5 allows; give --max-length 4 to print it"},
        BadCase{"BadPaperLimit",
                {"text", "%d/good.txt", "--max-length", "-1", to, job},
                {},
                exitStatus::usage,
                "--max-length -1"},
        BadCase{"PictureOverThePixelLimit",
                {"image", "%d/good.png", "--max-pixels", "1000", to, job},
                {},
                exitStatus::input,
                "the picture %d/good.png is 40 x 40 pixels (1600 in all), over --max-pixels 1000"},
        BadCase{"PictureScaledOverThePixelLimit",
                {"image", "%d/good.png", "--fit", "--max-pixels", "2000", to, job},
                {},
                exitStatus::input,
                "the picture %d/good.png scaled to 576 dots wide is 576 x 576 pixels"},
        BadCase{"BadPixelLimit",
                {"image", "%d/good.png", "--max-pixels", "many", to, job},
                {},
                exitStatus::usage,
                "--max-pixels many"},
        BadCase{"PictureIsAFolder",
                {"image", "%d/adir", to, job},
                {},
                exitStatus::input,
                "cannot read the picture %d/adir: it is a folder"},
        BadCase{"PictureFileEmpty",
                {"image", "%d/empty.png", to, job},
                {},
                exitStatus::input,
                "cannot read the picture %d/empty.png: the file is empty"},
        BadCase{"PictureHeaderCutShort",
                {"image", "%d/header.png", to, job},
                {},
                exitStatus::input,
                "cannot read the picture %d/header.png: its header gives no size"}),
    [](const testing::TestParamInfo<BadCase> &info) { return std::string(info.param.name); });

// --plugin is the tool's own option, as --help shows it before the command, and the
// command's: either side of the command it is the same job.
TEST(ToolOptions, ComeOnEitherSideOfTheCommand)
{
    const QTemporaryDir dir;
    const QString text = dir.filePath(QStringLiteral("t.txt"));
    ASSERT_TRUE(writeFile(text, "Total 12.00\n\nThank you\n"));
    const QString plugin = QStringLiteral(VELKORA9_MODULE_PATH);
    const QString job = dir.filePath(QStringLiteral("job.bin"));
    const QString to = QStringLiteral("--to");
    const QStringList after = {QStringLiteral("text"), text, QStringLiteral("--plugin"), plugin, to, job};
    // The job with --plugin after the command is the reference: the cases below that succeed must
    // give the same bytes.
    ASSERT_EQ(runVelkoraPrint(after).exitCode, exitStatus::done);
    const QByteArray expected = readFile(job);
    // Without this, a case that wrote nothing would find the reference job in place and pass as
    // equal to it.
    ASSERT_TRUE(QFile::remove(job));
    // --plugin takes the next word as its value whatever that word is. In the third case the first
    // "text" is therefore the plug-in's path and the second the command, and the run fails on
    // loading. In the fourth the value is the real module, so "txt" is read as the command.
    const struct
    {
        QStringList arguments;
        int status;
        const char *message;
    } cases[] = {
        {{QStringLiteral("--plugin"), plugin, QStringLiteral("text"), text, to, job}, exitStatus::done, ""},
        {{QStringLiteral("--plugin=") + plugin, QStringLiteral("text"), text, to, job, QStringLiteral("--quiet")},
         exitStatus::done,
         ""},
        {{QStringLiteral("--plugin"), QStringLiteral("text"), QStringLiteral("text"), text, to, job},
         exitStatus::plugin,
         "velkora-print: cannot load the plug-in text: "},
        {{QStringLiteral("--plugin"), plugin, QStringLiteral("txt"), text, to, job},
         exitStatus::usage,
         "velkora-print: unknown command txt; see velkora-print --help\n"},
    };
    for (const auto &c : cases) {
        const std::string asked = c.arguments.join(QLatin1Char(' ')).toStdString();
        const VelkoraPrintRun run = runVelkoraPrint(c.arguments);
        EXPECT_EQ(run.exitCode, c.status) << asked << ": " << run.standardError.toStdString();
        // Compares as many characters as the case gives. The plug-in message stops after its
        // colon, where the reason for the failed load follows; an empty message compares nothing,
        // which leaves a successful case to its exit status and its job file.
        EXPECT_EQ(run.standardError.left(int(strlen(c.message))).toStdString(), c.message) << asked;
        if (c.status == exitStatus::done)
            EXPECT_TRUE(readFile(job) == expected) << asked;
        else
            EXPECT_FALSE(QFile::exists(job)) << asked;
        // The cases share one path, so the file must be gone before the next run; after a refused
        // job there is nothing to remove and the false result is ignored.
        QFile::remove(job);
    }
}

TEST(ListEntries, NamesTheEntriesOfTheBuiltPlugin)
{
    const VelkoraPrintRun run = runVelkoraPrint({QStringLiteral("--list-entries"), QStringLiteral("--plugin"),
                                                 QStringLiteral(VELKORA9_MODULE_PATH)});

    EXPECT_EQ(run.exitCode, 0) << run.standardError.toStdString();
    // The comparison is exact, so the order of the names counts too. The last two are the
    // constructor of Velkora9 under its two C++ ABI names, C1 for a complete object and C2 for a
    // base part.
    EXPECT_EQ(run.standardOutput,
              QByteArray("GetSendBuffer\nInit\nprintTextData\n_ZN8Velkora9C1Ev\n_ZN8Velkora9C2Ev\n"));
}

TEST(ListEntries, NamesWhatAPartialBuildLacks)
{
    const VelkoraPrintRun run = runVelkoraPrint({QStringLiteral("--list-entries"), QStringLiteral("--plugin"),
                                                 QStringLiteral(VELKORA_PARTIAL_PLUGIN_PATH)});

    EXPECT_EQ(run.exitCode, exitStatus::plugin);
    // What the module does have is still listed on standard output, while the missing names go to
    // standard error and the status tells the failure. A script reading the list must therefore
    // look at the status too.
    EXPECT_EQ(run.standardOutput, QByteArray("Init\nprintTextData\n"));
    EXPECT_TRUE(run.standardError.contains(QStringLiteral("lacks GetSendBuffer, _ZN8Velkora9C1Ev, _ZN8Velkora9C2Ev")))
        << run.standardError.toStdString();
}

} // namespace

namespace {

// One foreign Qt line: the library name patched into the module, and the refusal that name must
// bring.
struct OtherLine
{
    const char *name;
    // What the built module's needed QtCore becomes: as long as the name it replaces.
    QByteArray needed;
    // Only the part after the plug-in's path, which differs from run to run and is filled in by
    // the test.
    QString message;
};

class ModuleOfAnotherLine : public testing::TestWithParam<OtherLine>
{
};

// Lets GoogleTest show the parameter by its name; without it the struct would be printed as raw
// bytes. It is found through the namespace of OtherLine, so it has to stay beside it.
void PrintTo(const OtherLine &line, std::ostream *out)
{
    *out << line.name;
}

// The built module with its needed QtCore renamed: an ELF file as a module of that
// line names its toolkit, which loads (its entries list) and then crashes in a call.
TEST_P(ModuleOfAnotherLine, IsRefusedBeforeItIsLoaded)
{
    QFile built(QStringLiteral(VELKORA9_MODULE_PATH));
    ASSERT_TRUE(built.open(QIODevice::ReadOnly));
    QByteArray module = built.readAll();
    // 15 characters and the closing zero byte. With the zero in the pattern a longer name that
    // merely begins this way, such as one with a minor version, does not match.
    const QByteArray own("libQt5Core.so.5", 16);
    // replace() changes every place it finds, so a second occurrence would alter more of the
    // module than the name of the library it needs.
    ASSERT_EQ(module.count(own), 1);
    // An ELF file refers to its parts by offset. A name of another size would shift all that
    // follows it, and the module could then be refused for being broken instead of for its Qt.
    ASSERT_EQ(GetParam().needed.size(), own.size());
    module.replace(own, GetParam().needed);
    QTemporaryDir dir;
    QFile other(dir.filePath(QStringLiteral("velkora-9.so")));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    ASSERT_EQ(other.write(module), module.size());
    // Closing writes out what QFile still buffers, before the other process opens the file.
    other.close();

    const VelkoraPrintRun run = runVelkoraPrint({QStringLiteral("--list-entries"), QStringLiteral("--plugin"),
                                                 other.fileName()});

    EXPECT_EQ(run.exitCode, exitStatus::plugin);
    // The entries of such a module could be listed, so empty output shows that the refusal came
    // before the listing.
    EXPECT_TRUE(run.standardOutput.isEmpty()) << run.standardOutput.constData();
    // The whole message is compared here. Both values go into one arg() call, so a percent sign in
    // the path cannot be taken for the place of the second.
    EXPECT_EQ(run.standardError, QStringLiteral("velkora-print: cannot load the plug-in %1: %2\n")
                                     .arg(other.fileName(), GetParam().message));
}

// The Qt 4 name is one character shorter than the Qt 5 one: its 14 characters, the zero written
// out and the literal's own closing zero make the 16 bytes. The Qt 6 name has 15 characters and
// needs only the closing zero.
INSTANTIATE_TEST_SUITE_P(
    ListEntries, ModuleOfAnotherLine,
    testing::Values(OtherLine{"Qt4", QByteArray("libQtCore.so.4\0", 16),
                              QStringLiteral("it is the module for Qt 4 hosts (it needs libQtCore.so.4), and "
                                             "velkora-print runs on Qt 5; take the velkora-9 module of "
                                             "velkora-print's own package, not one of the packages for hosts")},
                    OtherLine{"Qt6", QByteArray("libQt6Core.so.6", 16),
                              QStringLiteral("it is the module for Qt 6 hosts (it needs libQt6Core.so.6), and "
                                             "velkora-print runs on Qt 5; take the velkora-9 module of "
                                             "velkora-print's own package, not one of the packages for hosts")}),
    [](const testing::TestParamInfo<OtherLine> &info) { return std::string(info.param.name); });

} // namespace
