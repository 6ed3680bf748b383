// The PPD with CUPS's own tools and no scheduler: cupstestppd on the installed files,
// and cupsfilter turning a picture and a PDF into the printer's job through the filter.

#include "filterProcess.h"
#include "jobShape.h"
#include "leftBarPictures.h"
#include "rasterPages.h"
#include "serverBin.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString ppd = QStringLiteral(VELKORA_CUPS_PPD_PATH);

} // namespace

TEST(CupsPpd, InstallsWhereCupsLooksAndPassesCupstestppd)
{
    QTemporaryDir stage;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DESTDIR"), stage.path());
    const ProgramRun install = runProgram(QStringLiteral(VELKORA_CMAKE_COMMAND),
                                          {QStringLiteral("--install"), QStringLiteral(VELKORA_BINARY_DIR),
                                           QStringLiteral("--prefix"), QStringLiteral("/usr")},
                                          QByteArray(), environment);
    ASSERT_EQ(install.exitCode, 0) << install.standardError.toStdString();
    const QDir root(stage.path());
    const QString installedFilter =
        root.filePath(QStringLiteral(VELKORA_CUPS_SYSTEM_SERVER_BIN "/filter/rastertovelkora9").mid(1));
    const QString installedPpd = root.filePath(QStringLiteral("usr/share/ppd/velkora-9/velkora-9.ppd"));
    ASSERT_TRUE(QFileInfo(installedFilter).isExecutable()) << installedFilter.toStdString();
    ASSERT_TRUE(QFileInfo(installedPpd).isFile());

    const ProgramRun check = runProgram(QStringLiteral("cupstestppd"),
                                        {QStringLiteral("-R"), stage.path(), installedPpd});
    EXPECT_EQ(check.exitCode, 0) << check.standardOutput.toStdString();
    EXPECT_TRUE(check.standardOutput.contains("PASS")) << check.standardOutput.toStdString();

    // The installed filter finds the installed module, wherever the prefix put both.
    const RasterPage page = {576, 8, CUPS_CSPACE_K, lopsidedInk};
    const ProgramRun printed = runFilter(installedFilter, rasterStream({page}));
    EXPECT_EQ(printed.exitCode, 0) << printed.standardError.toStdString();
    EXPECT_EQ(printed.standardOutput, expectedJob(page));
}

class CupsFilterTool : public testing::Test
{
protected:
    void SetUp() override
    {
        openToAll(folder.path());
        const QString laidOut = layOutServerBin(serverBin());
        ASSERT_TRUE(laidOut.isEmpty()) << laidOut.toStdString();
    }

    QString path(const QString &name) const { return QDir(folder.path()).filePath(name); }
    QString serverBin() const { return path(QStringLiteral("server-bin")); }

    ProgramRun cupsfilter(const QString &file)
    {
        const QProcessEnvironment environment = serverBinEnvironment();
        // -e: every filter of the PPD, so the job ends in ours.
        return runProgram(QStringLiteral("cupsfilter"),
                          {QStringLiteral("-e"), QStringLiteral("-p"), ppd, QStringLiteral("-m"),
                           QStringLiteral("printer/velkora9"), file},
                          QByteArray(), environment);
    }

    QProcessEnvironment serverBinEnvironment() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("CUPS_SERVERBIN"), serverBin());
        return environment;
    }

    // The job velkora-print text makes of the file, as it reads it.
    QByteArray velkoraPrintText(const QString &file, const QString &encoding)
    {
        const QString job = path(QStringLiteral("velkora-print.bin"));
        const ProgramRun run = runProgram(QStringLiteral(VELKORA_PRINT_PATH),
                                          {QStringLiteral("text"), file, QStringLiteral("--encoding"), encoding,
                                           QStringLiteral("--to"), job});
        EXPECT_EQ(run.exitCode, 0) << run.standardError.toStdString();
        QFile made(job);
        return made.open(QIODevice::ReadOnly) ? made.readAll() : QByteArray();
    }

    QTemporaryDir folder;
};

TEST_F(CupsFilterTool, TurnsAPictureAndAPdfIntoRasterRowsWithTheInkWhereThePictureHasIt)
{
    const QString png = path(QStringLiteral("bar.png"));
    const QString pdf = path(QStringLiteral("bar.pdf"));
    ASSERT_TRUE(writeLeftBarPng(png));
    ASSERT_TRUE(writeLeftBarPdf(pdf));
    for (const QString &file : {png, pdf}) {
        SCOPED_TRACE(file.toStdString());
        const ProgramRun run = cupsfilter(file);
        ASSERT_EQ(run.exitCode, 0) << run.standardError.toStdString();
        EXPECT_TRUE(run.standardError.contains(QLatin1String("rastertovelkora9 (PID")))
            << run.standardError.toStdString();
        EXPECT_TRUE(isLeftBarJob(run.standardOutput));
    }
}

// docs/cups.md's way to try the driver without installing it: cupsfilter with every
// filter of the PPD (-e) from the server-bin folder the build lays out. A PDF needs the
// system's filters before ours; without -e, cupsfilter makes PostScript and skips ours.
TEST(CupsFilterRecipe, TheBuildsServerBinFolderGivesThePrintersJobForAPdf)
{
    QTemporaryDir folder;
    openToAll(folder.path());
    const QString pdf = QDir(folder.path()).filePath(QStringLiteral("bar.pdf"));
    ASSERT_TRUE(writeLeftBarPdf(pdf));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("CUPS_SERVERBIN"), QStringLiteral(VELKORA_CUPS_BUILD_SERVER_BIN));
    const ProgramRun run = runProgram(QStringLiteral("cupsfilter"),
                                      {QStringLiteral("-e"), QStringLiteral("-p"), ppd, QStringLiteral("-m"),
                                       QStringLiteral("printer/velkora9"), pdf},
                                      QByteArray(), environment);
    ASSERT_EQ(run.exitCode, 0) << run.standardError.toStdString();
    EXPECT_TRUE(run.standardError.contains(QLatin1String("rastertovelkora9 (PID"))) << run.standardError.toStdString();
    EXPECT_TRUE(isLeftBarJob(run.standardOutput));
}

// A text job is the printer's own text: the PPD sends text/plain to texttovelkora9,
// which makes the bytes velkora-print text makes of the file (Chinese as GBK, a blank
// line, a tab, a character GBK lacks as "?" with a WARNING: line), not a picture of it.
TEST_F(CupsFilterTool, TextPrintsAsVelkoraPrintTextMakesIt)
{
    const QString text = path(QStringLiteral("receipt.txt"));
    {
        QFile file(text);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("\xE5\x90\x88\xE8\xAE\xA1\tTotal 12.00\n\nThank you \xC2\xA5\n\xF0\x9F\x98\x80 bye\n");
    }
    QFile::setPermissions(text, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    const QByteArray expected = velkoraPrintText(text, QStringLiteral("UTF-8"));
    ASSERT_FALSE(expected.isEmpty());

    const ProgramRun run = cupsfilter(text);

    ASSERT_EQ(run.exitCode, 0) << run.standardError.toStdString();
    EXPECT_TRUE(run.standardError.contains(QLatin1String("texttovelkora9 (PID"))) << run.standardError.toStdString();
    EXPECT_EQ(run.standardOutput.toHex(' ').toStdString(), expected.toHex(' ').toStdString());
    const QStringList warnings = run.linesStartingWith(QStringLiteral("WARNING: "));
    ASSERT_EQ(warnings.size(), 2) << run.standardError.toStdString();
    EXPECT_EQ(warnings.first().toStdString(),
              "WARNING: " + text.toStdString() + ", line 3: \"\xC2\xA5\" (U+00A5) has no GBK form; printed as \"?\"");
}

// The scheduler passes the document's charset (document-format text/plain;charset=...)
// in CHARSET, and the filter reads the text in it, as velkora-print text --encoding
// does; a text not valid in it is refused before anything is written.
TEST_F(CupsFilterTool, TextIsReadInTheCharsetTheSchedulerPasses)
{
    const QString text = path(QStringLiteral("latin1.txt"));
    {
        QFile file(text);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("Caf\xE9 12.00\n");
    }
    const QByteArray expected = velkoraPrintText(text, QStringLiteral("ISO-8859-1"));
    ASSERT_FALSE(expected.isEmpty());
    const auto filter = [&](const char *charset) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("CHARSET"), QString::fromLatin1(charset));
        return runProgram(QStringLiteral(VELKORA_CUPS_TEXT_FILTER_PATH),
                          {QStringLiteral("1"), QStringLiteral("user"), QStringLiteral("title"), QStringLiteral("1"),
                           QString(), text},
                          QByteArray(), environment);
    };

    const ProgramRun latin1 = filter("iso-8859-1");
    EXPECT_EQ(latin1.exitCode, 0) << latin1.standardError.toStdString();
    EXPECT_EQ(latin1.standardOutput.toHex(' ').toStdString(), expected.toHex(' ').toStdString());

    const ProgramRun utf8 = filter("utf-8");
    EXPECT_NE(utf8.exitCode, 0);
    EXPECT_EQ(utf8.standardOutput, QByteArray());
    EXPECT_EQ(utf8.linesStartingWith(QStringLiteral("ERROR: ")),
              QStringList(QStringLiteral("ERROR: %1, line 1, offset 3: not valid UTF-8 text").arg(text)));
}

// A line over the text rules' limit is refused in the filter's own words: no job option
// sets the limit, so the ERROR line names it as the filter's, never as velkora-print's
// --max-line-bytes.
TEST_F(CupsFilterTool, ALineOverTheLimitIsToldAsTheFiltersOwnLimit)
{
    const QString text = path(QStringLiteral("long.txt"));
    {
        QFile file(text);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray((1 << 20) + 1, 'x') + '\n');
    }
    const ProgramRun run = runProgram(QStringLiteral(VELKORA_CUPS_TEXT_FILTER_PATH),
                                      {QStringLiteral("1"), QStringLiteral("user"), QStringLiteral("title"),
                                       QStringLiteral("1"), QString(), text});
    EXPECT_NE(run.exitCode, 0);
    EXPECT_EQ(run.standardOutput, QByteArray());
    EXPECT_EQ(run.linesStartingWith(QStringLiteral("ERROR: ")),
              QStringList(QStringLiteral("ERROR: %1, line 1: longer than 1048576 bytes; the filter's max-line-bytes "
                                         "sets the limit")
                              .arg(text)));
}
