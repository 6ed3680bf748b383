// Asking for help shows help and runs no job, however it is asked; the exit statuses
// it lists are the README's.

#include "recordingPrinter.h"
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
    };
    for (const QStringList &arguments : asks) {
        const VelkoraPrintRun run = runVelkoraPrint(arguments, "OK\n");

        const std::string asked = arguments.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(run.exitCode, 0) << asked << ": " << run.standardError.toStdString();
        EXPECT_TRUE(run.standardOutput.startsWith("Usage: ")) << asked;
        EXPECT_TRUE(run.standardOutput.contains("Exit status:")) << asked;
        EXPECT_EQ(run.standardError, QString()) << asked;
        EXPECT_FALSE(QFile::exists(job)) << asked;
    }
    EXPECT_EQ(printer.connections, 0);
}

TEST(Help, ListsTheExitStatusesOfTheReadme)
{
    const VelkoraPrintRun run = runVelkoraPrint({QStringLiteral("--help")});
    QFile readme(QStringLiteral(VELKORA_README_PATH));
    ASSERT_TRUE(readme.open(QIODevice::ReadOnly));
    const QString table = QString::fromUtf8(readme.readAll());

    const QString help = QString::fromLocal8Bit(run.standardOutput);
    const QString listed = help.section(QStringLiteral("Exit status:\n"), 1).section(QStringLiteral("\n\n"), 0, 0);
    QStringList statuses;
    QRegularExpressionMatchIterator rows = QRegularExpression(QStringLiteral("^ +(\\d+)  (.+)$"),
                                                              QRegularExpression::MultilineOption)
                                               .globalMatch(listed);
    while (rows.hasNext()) {
        const QRegularExpressionMatch row = rows.next();
        statuses.append(row.captured(1));
        EXPECT_TRUE(table.contains(QStringLiteral("| %1 | %2 |").arg(row.captured(1), row.captured(2))))
            << row.captured(0).toStdString();
    }
    EXPECT_EQ(statuses, QString::fromLatin1("0 2 3 4 5 6 7 8 130").split(QLatin1Char(' ')));
}

} // namespace
