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

TEST(Help, ShowsHelpAndRunsNoJob)
{
    const QTemporaryDir dir;
    const QString job = dir.filePath(QStringLiteral("job.bin"));
    RecordingPrinter printer;
    ASSERT_TRUE(printer.listen(QHostAddress::LocalHost));
    const QString to = QStringLiteral("--to");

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
        for (const char *format : {"png", "jpeg", "gif", "bmp"})
            EXPECT_TRUE(help.contains(QRegularExpression(QStringLiteral("\\b%1\\b").arg(QLatin1String(format)))))
                << command.toStdString() << " " << format << "\n"
                << help.toStdString();
    }
}

// The one table: each status with its cause in --help and in the README, and no
// other status in --help.
TEST(Help, ShowsEveryExitStatusWithItsCauseAsTheReadmeDoes)
{
    const VelkoraPrintRun run = runVelkoraPrint({QStringLiteral("--help")});
    ASSERT_EQ(run.exitCode, exitStatus::done) << run.standardError.toStdString();
    const QString help = QString::fromLocal8Bit(run.standardOutput);
    const QString readme = QString::fromUtf8(readFile(QStringLiteral(VELKORA_README_PATH)));
    ASSERT_FALSE(readme.isEmpty());
    const struct
    {
        int status;
        const char *cause;
    } table[] = {
        {exitStatus::done, "done"},
        {exitStatus::usage, "wrong usage"},
        {exitStatus::input, "input unreadable, invalid or over a limit"},
        {exitStatus::plugin, "plug-in missing or incomplete"},
        {exitStatus::delivery, "job not (wholly) delivered, with the delivered count"},
        {exitStatus::output, "our own output not written (a drawing, a saved job, the serve folder)"},
        {exitStatus::serving, "cannot serve (listen, signals, no file handle for a connection)"},
        {exitStatus::memory, "memory exhausted"},
        {exitStatus::stopped, "stopped by SIGINT or SIGTERM: a job after the delivered count, serve once its jobs "
                              "under way are saved and drawn"},
    };
    QStringList expected;
    for (const auto &row : table) {
        const QString cause = QString::fromUtf8(row.cause);
        const QRegularExpression line(
            QStringLiteral("^ *%1  %2$").arg(row.status).arg(QRegularExpression::escape(cause)),
            QRegularExpression::MultilineOption);
        EXPECT_TRUE(line.match(help).hasMatch()) << row.status << " " << row.cause << "\n" << help.toStdString();
        EXPECT_TRUE(readme.contains(QStringLiteral("| %1 | %2 |").arg(row.status).arg(cause))) << row.status;
        expected.append(QString::number(row.status));
    }

    const QString listed = help.section(QStringLiteral("Exit status:\n"), 1).section(QStringLiteral("\n\n"), 0, 0);
    QStringList statuses;
    QRegularExpressionMatchIterator rows =
        QRegularExpression(QStringLiteral("^ +(\\d+)  (.+)$"), QRegularExpression::MultilineOption).globalMatch(listed);
    while (rows.hasNext())
        statuses.append(rows.next().captured(1));
    EXPECT_EQ(statuses, expected);
}

} // namespace
