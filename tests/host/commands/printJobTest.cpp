// Pictures and text files printed as one job: byte for byte the image and text
// commands' jobs one after another, told apart by content, held to the limits as a
// whole, and refused with one line for a file that is neither.

#include "exitStatuses.h"
#include "recordingPrinter.h"
#include "testFiles.h"
#include "velkoraPrintProcess.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Runs the real velkora-print on files and compares the job it writes with jobs the same program
// makes for the items one at a time. Inputs and jobs live in the fixture's temporary folder: the
// expected bytes go through alone.bin and the job under test goes to job.bin, so making one does
// not disturb the other. The refusal tests look instead at the exit status, at the text on
// standard error and at whether a job file was left behind.
const QString logo = QStringLiteral(VELKORA_SAMPLES_PATH "/logo.png");

// GoogleTest builds a new fixture, and so a new folder, for each test. Within one test the files
// stay, so a later run can meet what an earlier one wrote.
class PrintJob : public testing::Test
{
protected:
    QString file(const QString &name, const QByteArray &bytes)
    {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(writeFile(path, bytes));
        return path;
    }
    // What a command alone writes to a job file.
    QByteArray jobOf(const QStringList &arguments)
    {
        // Each call reuses this name, so the bytes are read back before returning.
        const QString job = dir.filePath(QStringLiteral("alone.bin"));
        const VelkoraPrintRun run = runVelkoraPrint(arguments + QStringList{QStringLiteral("--to"), job});
        EXPECT_EQ(run.exitCode, exitStatus::done) << run.standardError.toStdString();
        const QByteArray bytes = readFile(job);
        // Two empty jobs would compare equal, so an empty one is reported here before it serves as
        // an expected value.
        EXPECT_FALSE(bytes.isEmpty()) << arguments.join(QLatin1Char(' ')).toStdString();
        return bytes;
    }
    VelkoraPrintRun print(const QStringList &arguments)
    {
        // The destination comes last, so callers can pass files and options together but must not
        // add a --to of their own.
        return runVelkoraPrint(QStringList{QStringLiteral("print")} + arguments
                               + QStringList{QStringLiteral("--to"), job()});
    }
    QString job() const { return dir.filePath(QStringLiteral("job.bin")); }

    QTemporaryDir dir;
};

// The options of both commands apply to every item: a narrower, centred, Atkinson
// logo beside Latin-1 text.
TEST_F(PrintJob, IsTheImageJobAndTheTextJobInTheOrderGiven)
{
    // E9 followed by a space is not valid UTF-8, so this file can be read as text only if
    // --encoding reaches the text items.
    const QString receipt = file(QStringLiteral("receipt.txt"), "Caf\xE9 2.50\n\nTotal 2.50\n");
    const QStringList pictureOptions = {QStringLiteral("--width"), QStringLiteral("200"), QStringLiteral("--center"),
                                        QStringLiteral("--dither"), QStringLiteral("atkinson")};
    const QStringList textOptions = {QStringLiteral("--encoding"), QStringLiteral("ISO-8859-1")};
    const QByteArray picture = jobOf(QStringList{QStringLiteral("image"), logo} + pictureOptions);
    const QByteArray text = jobOf(QStringList{QStringLiteral("text"), receipt} + textOptions);

    // The last order repeats both items, which shows that an item's bytes do not depend on what
    // came before it in the job.
    const struct
    {
        QStringList files;
        QByteArray expected;
    } orders[] = {
        {{logo, receipt}, picture + text},
        {{receipt, logo}, text + picture},
        {{receipt, logo, receipt, logo}, text + picture + text + picture},
    };
    for (const auto &order : orders) {
        const VelkoraPrintRun run = print(order.files + pictureOptions + textOptions);

        EXPECT_EQ(run.exitCode, exitStatus::done) << run.standardError.toStdString();
        EXPECT_EQ(run.standardError, QString());
        // Compared inside EXPECT_TRUE so that a mismatch names the files instead of dumping two
        // whole jobs.
        EXPECT_TRUE(readFile(job()) == order.expected) << order.files.join(QLatin1Char(' ')).toStdString();
    }
}

TEST_F(PrintJob, TellsPicturesFromTextByContentNotByName)
{
    const QString textNamedPng = file(QStringLiteral("receipt.png"), "TOTAL 12.00\n");
    // Text that begins as a bitmap's and a portable bitmap's signature.
    const QString bitmapLike = file(QStringLiteral("service.txt"), "BMW service 12.00\n");
    const QString portableBitmapLike = file(QStringLiteral("coffee.txt"), "P1 coffee 2.50\n");
    const QString pictureNamedTxt = dir.filePath(QStringLiteral("logo.txt"));
    // Without this copy the run would fail for a missing file and say nothing about telling
    // content from names.
    ASSERT_TRUE(QFile::copy(logo, pictureNamedTxt));

    const VelkoraPrintRun run = print({textNamedPng, bitmapLike, portableBitmapLike, pictureNamedTxt});

    EXPECT_EQ(run.exitCode, exitStatus::done) << run.standardError.toStdString();
    // Each LF becomes CR LF and nothing is put between the items, so the three texts and the
    // picture simply join up.
    EXPECT_TRUE(readFile(job())
                == QByteArray("TOTAL 12.00\r\nBMW service 12.00\r\nP1 coffee 2.50\r\n")
                       + jobOf({QStringLiteral("image"), logo}));
}

TEST_F(PrintJob, GoesToANetworkPrinterAsOneJobOnOneConnection)
{
    const QString receipt = file(QStringLiteral("receipt.txt"), "Total 12.50\n");
    const QByteArray expected = jobOf({QStringLiteral("image"), logo}) + jobOf({QStringLiteral("text"), receipt});
    RecordingPrinter printer;
    // The printer must be listening before the program starts, as its address is the program's
    // destination.
    ASSERT_TRUE(printer.listen(QHostAddress::LocalHost));

    const VelkoraPrintRun run = runVelkoraPrint({QStringLiteral("print"), logo, receipt, QStringLiteral("--to"),
                                                 printer.address()});
    printer.readToTheEnd();

    EXPECT_EQ(run.exitCode, exitStatus::done) << run.standardError.toStdString();
    EXPECT_EQ(printer.connections, 1);
    EXPECT_TRUE(printer.received == expected);
}

// One line naming the file, and no job file: the items before it are not printed alone.
TEST_F(PrintJob, RefusesAFileThatIsNeitherAPictureNorText)
{
    const QString receipt = file(QStringLiteral("receipt.txt"), "Total 12.50\n");
    const QByteArray png = readFile(logo);
    // In binary.dat the bytes 00 and 01 are valid UTF-8 and FF is not, hence offset 2, counted
    // from 0. Half of the PNG still has its signature, so it is reported as a broken picture and
    // not as bad text. That message is given only up to its colon, because what follows is not
    // compared.
    const struct
    {
        const char *name;
        QByteArray bytes;
        QString error;
    } cases[] = {
        {"binary.dat", QByteArray::fromHex("0001fffe80") + " no text",
         QStringLiteral(
             "%1/binary.dat, line 1, offset 2: not valid UTF-8 text; nor is it a picture the toolkit reads")},
        {"cut.png", png.left(png.size() / 2), QStringLiteral("cannot read the picture %1/cut.png: ")},
    };
    for (const auto &c : cases) {
        const QString bad = file(QLatin1String(c.name), c.bytes);

        const VelkoraPrintRun run = print({receipt, bad});

        EXPECT_EQ(run.exitCode, exitStatus::input) << c.name;
        EXPECT_TRUE(run.standardError.startsWith(QStringLiteral("velkora-print: ") + c.error.arg(dir.path())))
            << run.standardError.toStdString();
        EXPECT_EQ(run.standardError.count(QLatin1Char('\n')), 1) << run.standardError.toStdString();
        // The good receipt comes first in the arguments, so a job written item by item would have
        // left a file here.
        EXPECT_FALSE(QFile::exists(job())) << c.name;
    }
}

// --max-length counts the whole job, --max-pixels each picture, --max-line-bytes each line.
TEST_F(PrintJob, HoldsTheWholeJobAndEachItemToTheLimits)
{
    // Three text lines of 24 dots each fit into 10 mm (80 dots); four do not.
    const QString two = file(QStringLiteral("two.txt"), "a\nb\n");
    const QString longLine = file(QStringLiteral("long.txt"), QByteArray(100, 'x') + '\n');
    const QStringList tenMillimetres = {QStringLiteral("--max-length"), QStringLiteral("0.01")};
    // Two lines take 48 dots and fit, which shows that the refusal below comes from the sum and
    // not from either file.
    ASSERT_EQ(print(QStringList{two} + tenMillimetres).exitCode, exitStatus::done);
    // This run left a job file, which would make the checks below for a missing one fail.
    ASSERT_TRUE(QFile::remove(job()));

    // Twice two lines make 96 dots; at 8 dots to the millimetre that is 12 mm, the 0.012 m in the
    // message. In the other two cases the item over its limit comes second, after one that passes.
    const struct
    {
        QStringList arguments;
        QString error;
    } cases[] = {
        {QStringList{two, two} + tenMillimetres,
         QStringLiteral("the job takes 0.012 m of paper, more than --max-length 0.01 allows")},
        {{two, logo, QStringLiteral("--max-pixels"), QStringLiteral("30000")}, QStringLiteral("logo.png")},
        {{logo, longLine, QStringLiteral("--max-line-bytes"), QStringLiteral("50")},
         QStringLiteral("long.txt, line 1")},
    };
    for (const auto &c : cases) {
        const VelkoraPrintRun run = print(c.arguments);

        EXPECT_EQ(run.exitCode, exitStatus::input) << run.standardError.toStdString();
        EXPECT_TRUE(run.standardError.contains(c.error)) << run.standardError.toStdString();
        EXPECT_FALSE(QFile::exists(job()));
    }
}

TEST_F(PrintJob, RefusesToWriteOverOneOfItsFiles)
{
    const QString receipt = file(QStringLiteral("receipt.txt"), "Total 12.50\n");

    // Called directly because print() would add its own destination. The file at risk is the
    // second input, so comparing the destination with the first alone would not be enough.
    const VelkoraPrintRun run = runVelkoraPrint({QStringLiteral("print"), logo, receipt, QStringLiteral("--to"),
                                                 receipt});

    EXPECT_EQ(run.exitCode, exitStatus::usage);
    EXPECT_TRUE(run.standardError.contains(QStringLiteral("the job would replace it")))
        << run.standardError.toStdString();
    // The status alone would not show that the input was left untouched, for it could have been
    // emptied before the refusal.
    EXPECT_EQ(readFile(receipt), QByteArray("Total 12.50\n"));
}

} // namespace
