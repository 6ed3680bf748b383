// Asking for help shows help and runs no job, however it is asked; the exit statuses
// it lists, each with its cause, are the README's.

#include "exitStatuses.h"
#include "recordingPrinter.h"
#include "testFiles.h"
#include "velkoraPrintProcess.h"

#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Each test runs velkora-print as a separate process and judges it from outside, by exit status,
// the two output streams and what reaches a job file or a printer. The first test gives every ask
// a destination, so a job that ran in spite of the help option would leave a file or a connection.
// The other two read the help text itself: one looks for format names, the other turns the help's
// status list and the README's table into lists of the same shape and compares them.
TEST(Help, ShowsHelpAndRunsNoJob)
{
    const QTemporaryDir dir;
    const QString job = dir.filePath(QStringLiteral("job.bin"));
    RecordingPrinter printer;
    ASSERT_TRUE(printer.listen(QHostAddress::LocalHost));
    const QString to = QStringLiteral("--to");

    // The test makes none of the input files named here, so help has to be answered without
    // reading them. The option stands before the destination, so it must win over arguments that
    // follow it too.
    const QList<QStringList> asks = {
        {QStringLiteral("--help")},
        {QStringLiteral("--help-all")},
        {QStringLiteral("text"), QStringLiteral("-h"), to, job},
        {QStringLiteral("text"), QStringLiteral("--help-all"), to, job},
        {QStringLiteral("text"), QStringLiteral("--help-all"), to, printer.address()},
        {QStringLiteral("image"), QStringLiteral("logo.png"), QStringLiteral("--help-all"), to, job},
        {QStringLiteral("print"), QStringLiteral("logo.png"), QStringLiteral("receipt.txt"), QStringLiteral("--help"),
         to, job},
        {QStringLiteral("send"), QStringLiteral("receipt.bin"), QStringLiteral("--help"), to, printer.address()},
    };
    for (const QStringList &arguments : asks) {
        const VelkoraPrintRun run = runVelkoraPrint(arguments, "OK\n");

        const std::string asked = arguments.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(run.exitCode, exitStatus::done) << asked << ": " << run.standardError.toStdString();
        EXPECT_TRUE(run.standardOutput.startsWith("Usage: ")) << asked;
        EXPECT_TRUE(run.standardOutput.contains("Exit status:")) << asked;
        EXPECT_EQ(run.standardError, QString()) << asked;
        // All asks share this path, so a file left by one ask fails the later ones as well.
        EXPECT_FALSE(QFile::exists(job)) << asked;
    }
    EXPECT_EQ(printer.connections, 0);
}

// The formats named are the toolkit's own, as its readers here name them.
TEST(Help, NamesThePictureFormatsTheToolkitReads)
{
    for (const QString &command : {QStringLiteral("image"), QStringLiteral("print")}) {
        const VelkoraPrintRun run = runVelkoraPrint({command, QStringLiteral("--help")});
        ASSERT_EQ(run.exitCode, exitStatus::done) << run.standardError.toStdString();
        const QString help = QString::fromLocal8Bit(run.standardOutput);
        // The word boundaries and the case count: "jpegs" or "PNG" alone would not match.
        for (const char *format : {"png", "jpeg", "gif", "bmp"})
            EXPECT_TRUE(help.contains(QRegularExpression(QStringLiteral("\\b%1\\b").arg(QLatin1String(format)))))
                << command.toStdString() << " " << format << "\n"
                << help.toStdString();
    }
}

// The README's table is the one list of exit statuses: --help gives the same rows, each
// status with its cause, in the same order, and no other.
TEST(Help, ShowsTheExitStatusesOfTheReadmesTable)
{
    const VelkoraPrintRun run = runVelkoraPrint({QStringLiteral("--help")});
    ASSERT_EQ(run.exitCode, exitStatus::done) << run.standardError.toStdString();
    const QString help = QString::fromLocal8Bit(run.standardOutput);
    const QString readme = QString::fromUtf8(readFile(QStringLiteral(VELKORA_README_PATH)));
    // Without the exact heading the first section is empty, which the assertion below catches;
    // otherwise the table ends before the first blank line.
    const QString table =
        readme.section(QStringLiteral("| status | meaning |\n|---|---|\n"), 1).section(QStringLiteral("\n\n"), 0, 0);
    ASSERT_FALSE(table.isEmpty()) << "no exit status table in the README";

    QStringList fromReadme;
    QRegularExpressionMatchIterator readmeRows = QRegularExpression(QStringLiteral("^\\| (\\d+) \\| (.+) \\|$"),
                                                                    QRegularExpression::MultilineOption)
                                                     .globalMatch(table);
    while (readmeRows.hasNext()) {
        const QRegularExpressionMatch row = readmeRows.next();
        // Two spaces join the cells as the help prints them: "| 0 | done |" becomes "0  done".
        fromReadme.append(row.captured(1) + QStringLiteral("  ") + row.captured(2));
    }
    // The pattern passes over a row it cannot match, so the rows are counted: the last has no line
    // break after it, and three rows hold two breaks.
    EXPECT_EQ(fromReadme.size(), table.count(QLatin1Char('\n')) + 1) << "a row of the README's table not read";

    const QString listed = help.section(QStringLiteral("Exit status:\n"), 1).section(QStringLiteral("\n\n"), 0, 0);
    QStringList fromHelp;
    // The indent stays outside the capture, so its width does not matter, but the two spaces after
    // the number do.
    QRegularExpressionMatchIterator helpRows =
        QRegularExpression(QStringLiteral("^ +(\\d+  .+)$"), QRegularExpression::MultilineOption).globalMatch(listed);
    while (helpRows.hasNext())
        fromHelp.append(helpRows.next().captured(1));
    EXPECT_EQ(fromHelp, fromReadme) << help.toStdString();
}

} // namespace
