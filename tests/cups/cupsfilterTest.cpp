// The PPD with CUPS's own tools and no scheduler: cupstestppd on the installed files,
// and cupsfilter turning a picture and a PDF into the printer's job through the filter.

#include "filterProcess.h"
#include "jobShape.h"
#include "leftBarPictures.h"
#include "rasterPages.h"
#include "serverBin.h"

#include <QtCore/QDir>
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
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("CUPS_SERVERBIN"), serverBin());
        // -e: every filter of the PPD, so the job ends in ours.
        return runProgram(QStringLiteral("cupsfilter"),
                          {QStringLiteral("-e"), QStringLiteral("-p"), ppd, QStringLiteral("-m"),
                           QStringLiteral("printer/velkora9"), file},
                          QByteArray(), environment);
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
