// rastertovelkora9 run as CUPS runs it, on raster streams the test writes with the
// raster library: the job byte for byte, and what a damaged or hostile stream gets.

#include "filterProcess.h"
#include "filterUnderWay.h"
#include "rasterPages.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <cstddef>

namespace {

const QString filter = QStringLiteral(VELKORA_CUPS_FILTER_PATH);

RasterPage lopsidedPage(int width, int height, cups_cspace_t colorSpace = CUPS_CSPACE_K)
{
    RasterPage page;
    page.width = width;
    page.height = height;
    page.colorSpace = colorSpace;
    page.ink = lopsidedInk;
    return page;
}

struct PageCase
{
    const char *name;
    cups_mode_t mode;
    RasterPage page;
};

} // namespace

TEST(CupsRasterFilter, EachPageIsTheModulesRasterJobByteForByte)
{
    const PageCase cases[] = {
        {"576 dots, K, uncompressed", CUPS_RASTER_WRITE, lopsidedPage(576, 40)},
        {"576 dots, W: a set bit is white", CUPS_RASTER_WRITE, lopsidedPage(576, 40, CUPS_CSPACE_W)},
        {"576 dots, K, compressed", CUPS_RASTER_WRITE_COMPRESSED, lopsidedPage(576, 300)},
        {"576 dots, sGray, PWG raster", CUPS_RASTER_WRITE_PWG, lopsidedPage(576, 25, CUPS_CSPACE_SW)},
        {"200 dots: in the middle of the head", CUPS_RASTER_WRITE, lopsidedPage(200, 30)},
        {"575 dots, as a rasteriser may round", CUPS_RASTER_WRITE, lopsidedPage(575, 10)},
        {"640 dots, the whole roll: its margins left off", CUPS_RASTER_WRITE, lopsidedPage(640, 30)},
        {"601 dots: the middle 576, not byte-aligned", CUPS_RASTER_WRITE, lopsidedPage(601, 30, CUPS_CSPACE_W)},
        {"one row", CUPS_RASTER_WRITE, lopsidedPage(576, 1)},
    };
    for (const PageCase &c : cases) {
        SCOPED_TRACE(c.name);
        const ProgramRun run = runFilter(filter, rasterStream({c.page}, c.mode));
        ASSERT_TRUE(run.exitedNormally);
        EXPECT_EQ(run.exitCode, 0) << run.standardError.toStdString();
        EXPECT_EQ(run.standardOutput.toHex().toStdString(), expectedJob(c.page).toHex().toStdString());
        EXPECT_EQ(run.linesStartingWith(QStringLiteral("PAGE: ")), QStringList{QStringLiteral("PAGE: 1 1")});
        EXPECT_TRUE(run.linesStartingWith(QStringLiteral("ERROR: ")).isEmpty());
    }
}

// 3 m at the head's 8 dots a millimetre: the longest page prints whole, a row more is
// refused before a row of it goes out.
TEST(CupsRasterFilter, TheLongestPageIsThreeMetresOfTheHeadsRows)
{
    const RasterPage longest = lopsidedPage(576, 24000);
    const ProgramRun printed = runFilter(filter, rasterStream({longest}, CUPS_RASTER_WRITE_COMPRESSED));
    EXPECT_EQ(printed.exitCode, 0) << printed.standardError.toStdString();
    EXPECT_TRUE(printed.standardOutput == expectedJob(longest));

    for (const int rows : {24001, 40000}) {
        SCOPED_TRACE(rows);
        const ProgramRun refused = runFilter(filter,
                                             rasterStream({lopsidedPage(576, rows)}, CUPS_RASTER_WRITE_COMPRESSED));
        ASSERT_TRUE(refused.exitedNormally);
        EXPECT_NE(refused.exitCode, 0);
        EXPECT_EQ(refused.linesStartingWith(QStringLiteral("ERROR: ")),
                  QStringList{QStringLiteral("ERROR: page 1 is %1 rows long; the printer takes pages of 1 to 24000 "
                                             "rows (3 m)")
                                  .arg(rows)});
        EXPECT_TRUE(refused.standardOutput.isEmpty());
    }
}

TEST(CupsRasterFilter, PagesFollowOneAnotherFromAFileOrStandardInput)
{
    const QVector<RasterPage> pages = {lopsidedPage(576, 12), lopsidedPage(576, 3, CUPS_CSPACE_W),
                                       lopsidedPage(300, 7)};
    const QByteArray expected = expectedJob(pages.at(0)) + expectedJob(pages.at(1)) + expectedJob(pages.at(2));
    const QByteArray stream = rasterStream(pages, CUPS_RASTER_WRITE_COMPRESSED);
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("job.ras"));
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::WriteOnly) && written.write(stream) == stream.size());
    written.close();

    for (const ProgramRun &run : {runFilter(filter, QByteArray(), file), runFilter(filter, stream)}) {
        EXPECT_EQ(run.exitCode, 0) << run.standardError.toStdString();
        EXPECT_EQ(run.standardOutput.toHex().toStdString(), expected.toHex().toStdString());
        EXPECT_EQ(run.linesStartingWith(QStringLiteral("PAGE: ")),
                  (QStringList{QStringLiteral("PAGE: 1 1"), QStringLiteral("PAGE: 2 1"), QStringLiteral("PAGE: 3 1")}));
    }
}

namespace {

struct HostileCase
{
    const char *name;
    QByteArray stream;
    const char *error;  // a part of the ERROR line
    QByteArray printed; // what went out before the bad part
};

QByteArray patched(const RasterPage &page, size_t fieldOffset, unsigned value)
{
    QByteArray stream = rasterStream({page});
    patchFirstHeader(stream, fieldOffset, value);
    return stream;
}

} // namespace

TEST(CupsRasterFilter, AHostileOrDamagedStreamIsOneErrorLineAndAFailure)
{
    const RasterPage page = lopsidedPage(576, 40);
    const QByteArray whole = rasterStream({page});
    const QByteArray twoPages = rasterStream({page, page});
    const int pageBytes = (twoPages.size() - 4) / 2;
    const QByteArray onePageOut = expectedJob(page);
    RasterPage wide = lopsidedPage(1 << 20, 1);
    RasterPage eightBit = page;

    const HostileCase cases[] = {
        {"a width of a million dots", rasterStream({wide}), "dots wide", QByteArray()},
        {"a width of 2^31 dots, bytes to match",
         [&] {
             QByteArray s = patched(page, offsetof(cups_page_header2_t, cupsWidth), 0x80000000u);
             patchFirstHeader(s, offsetof(cups_page_header2_t, cupsBytesPerLine), 0x10000000u);
             return s;
         }(),
         "dots wide", QByteArray()},
        {"four billion rows", patched(page, offsetof(cups_page_header2_t, cupsHeight), 4000000000u), "rows long",
         QByteArray()},
        {"8 bits a dot",
         [&] {
             QByteArray s = patched(eightBit, offsetof(cups_page_header2_t, cupsBitsPerColor), 8);
             patchFirstHeader(s, offsetof(cups_page_header2_t, cupsBitsPerPixel), 8);
             patchFirstHeader(s, offsetof(cups_page_header2_t, cupsBytesPerLine), 576);
             return s;
         }(),
         "8 bits a dot", QByteArray()},
        {"RGB", patched(page, offsetof(cups_page_header2_t, cupsColorSpace), CUPS_CSPACE_RGB), "colour space",
         QByteArray()},
        {"colour space 250, past the last CUPS names",
         patched(page, offsetof(cups_page_header2_t, cupsColorSpace), 250), "colour space 250;", QByteArray()},
        {"colour space 2^31", patched(page, offsetof(cups_page_header2_t, cupsColorSpace), 0x80000000u),
         "colour space 2147483648;", QByteArray()},
        {"300 dpi", patched(page, offsetof(cups_page_header2_t, HWResolution), 300), "dpi", QByteArray()},
        {"bytes a row that do not fit the width", patched(page, offsetof(cups_page_header2_t, cupsBytesPerLine), 100),
         "page", QByteArray()},
        {"a page cut short", whole.left(whole.size() - 72 * 30), "ends after 10 of its 40 rows", QByteArray()},
        {"a second page cut short", twoPages.left(twoPages.size() - 1), "page 2 is cut short", onePageOut},
        {"a second header cut short", twoPages.left(4 + pageBytes + 100), "after page 1", onePageOut},
        {"bytes after the last page", whole + "not a page header, but not quite short either", "after page 1",
         onePageOut},
        {"no raster at all", QByteArray("%!PS-Adobe-3.0\n"), "not a CUPS raster stream", QByteArray()},
        {"nothing", QByteArray(), "not a CUPS raster stream", QByteArray()},
        {"the sync word alone", whole.left(4), "no raster page", QByteArray()},
    };
    for (const HostileCase &c : cases) {
        SCOPED_TRACE(c.name);
        const ProgramRun run = runFilter(filter, c.stream);
        ASSERT_TRUE(run.exitedNormally) << run.standardError.toStdString();
        EXPECT_NE(run.exitCode, 0);
        const QStringList errors = run.linesStartingWith(QStringLiteral("ERROR: "));
        ASSERT_EQ(errors.size(), 1) << run.standardError.toStdString();
        EXPECT_TRUE(errors.first().contains(QLatin1String(c.error))) << errors.first().toStdString();
        EXPECT_EQ(run.standardOutput.toHex().toStdString(), c.printed.toHex().toStdString());
    }
}

TEST(CupsRasterFilter, ArgumentsOtherThanCupsGivesAreAUsageError)
{
    const ProgramRun run = runProgram(filter, {QStringLiteral("7"), QStringLiteral("cashier")});
    ASSERT_TRUE(run.exitedNormally);
    EXPECT_NE(run.exitCode, 0);
    ASSERT_EQ(run.linesStartingWith(QStringLiteral("ERROR: ")).size(), 1);
    EXPECT_TRUE(run.standardError.contains(QLatin1String("job-id user title copies options [file]")));
}

TEST(CupsRasterFilter, AFileThatCannotBeOpenedIsNamed)
{
    const ProgramRun run = runFilter(filter, QByteArray(), QStringLiteral("/nonexistent/job.ras"));
    EXPECT_NE(run.exitCode, 0);
    EXPECT_EQ(run.linesStartingWith(QStringLiteral("ERROR: ")),
              QStringList{QStringLiteral("ERROR: cannot open /nonexistent/job.ras: No such file or directory")});
}

TEST(CupsRasterFilter, FindsTheModuleBesideItselfAndSaysWhereItLookedWhenItIsNot)
{
    QTemporaryDir folder;
    const QString copy = folder.filePath(QStringLiteral("rastertovelkora9"));
    ASSERT_TRUE(QFile::copy(filter, copy));
    const RasterPage page = lopsidedPage(576, 4);

    const ProgramRun alone = runFilter(copy, rasterStream({page}));
    EXPECT_NE(alone.exitCode, 0);
    const QStringList errors = alone.linesStartingWith(QStringLiteral("ERROR: "));
    ASSERT_EQ(errors.size(), 1) << alone.standardError.toStdString();
    EXPECT_TRUE(errors.first().contains(folder.filePath(QStringLiteral(VELKORA_PLUGIN_FILE_NAME))));
    EXPECT_TRUE(alone.standardOutput.isEmpty());

    ASSERT_TRUE(QFile::copy(QStringLiteral(VELKORA9_MODULE_PATH),
                            folder.filePath(QStringLiteral(VELKORA_PLUGIN_FILE_NAME))));
    const ProgramRun beside = runFilter(copy, rasterStream({page}));
    EXPECT_EQ(beside.exitCode, 0) << beside.standardError.toStdString();
    EXPECT_EQ(beside.standardOutput, expectedJob(page));
}

// CUPS cancels a job with SIGTERM, and the printer reads on into the next job: the
// filter stops between commands and ends the page with its paper feed.
TEST(CupsRasterFilter, SigtermWhileWritingAPageEndsItAtACommandWithTheFeedAndFails)
{
    const RasterPage page = lopsidedPage(576, 3000);
    const QByteArray whole = expectedJob(page);
    const QByteArray feed = whole.right(16);
    FilterUnderWay run(filter);
    ASSERT_TRUE(run.started());
    ASSERT_TRUE(run.writeInput(rasterStream({page})));
    ASSERT_TRUE(run.waitForFullOutput()) << run.errors().toStdString();
    run.signal(SIGTERM);
    QByteArray output;
    EXPECT_EQ(run.finish(output), 1) << run.errors().toStdString();

    ASSERT_GE(output.size(), feed.size());
    const int rowBytes = output.size() - feed.size();
    EXPECT_EQ(rowBytes % 76, 0) << output.size() << " bytes: a command cut short";
    EXPECT_LT(rowBytes, whole.size() - feed.size());
    EXPECT_EQ(output.left(rowBytes), whole.left(rowBytes));
    EXPECT_EQ(output.right(feed.size()).toStdString(), feed.toStdString());
    EXPECT_TRUE(run.errors().contains(QLatin1String("DEBUG: stopped by SIGTERM"))) << run.errors().toStdString();
    EXPECT_FALSE(run.errors().contains(QLatin1String("PAGE: 1 1")));
}

TEST(CupsRasterFilter, SigtermWhileWaitingForTheNextPageEndsTheJobAfterTheLastAndSucceeds)
{
    const RasterPage page = lopsidedPage(576, 40);
    const QByteArray twoPages = rasterStream({page, page});
    FilterUnderWay run(filter);
    ASSERT_TRUE(run.started());
    ASSERT_TRUE(run.writeInput(twoPages.left(twoPages.size() / 2 + 100)));
    ASSERT_TRUE(run.waitForError(QStringLiteral("PAGE: 1 1\n"))) << run.errors().toStdString();
    run.signal(SIGTERM);
    QByteArray output;
    EXPECT_EQ(run.finish(output), 0) << run.errors().toStdString();
    EXPECT_EQ(output.toHex().toStdString(), expectedJob(page).toHex().toStdString());
    EXPECT_TRUE(run.errors().contains(QLatin1String("DEBUG: stopped by SIGTERM"))) << run.errors().toStdString();
    EXPECT_FALSE(run.errors().contains(QLatin1String("ERROR:"))) << run.errors().toStdString();
}
