// velkora-print --help: the commands and the table of exit statuses.

#include "exitStatuses.h"
#include "velkoraPrintProcess.h"

#include <QtCore/QRegularExpression>

#include <gtest/gtest.h>

namespace {

TEST(Help, ShowsEveryExitStatusWithItsCause)
{
    const VelkoraPrintRun run = runVelkoraPrint({QStringLiteral("--help")});
    ASSERT_EQ(run.exitCode, exitStatus::done) << run.standardError.toStdString();
    const QString help = QString::fromUtf8(run.standardOutput);
    const struct {
        int status;
        const char *cause;
    } table[] = {
        {exitStatus::done, "done"},
        {exitStatus::usage, "wrong usage"},
        {exitStatus::input, "input unreadable, invalid or over a limit"},
        {exitStatus::plugin, "plug-in missing or incomplete"},
        {exitStatus::delivery, "job not (wholly) delivered"},
        {exitStatus::output, "our own output not written (a drawing, a saved job, the serve folder)"},
        {exitStatus::serving, "cannot serve (listen, signals)"},
        {exitStatus::memory, "memory exhausted"},
        {exitStatus::stopped, "stopped by SIGINT or SIGTERM"},
    };
    for (const auto &row : table) {
        const QRegularExpression line(QStringLiteral("^ *%1  %2$")
                                          .arg(row.status)
                                          .arg(QRegularExpression::escape(QString::fromUtf8(row.cause))),
                                      QRegularExpression::MultilineOption);
        EXPECT_TRUE(line.match(help).hasMatch()) << row.status << " " << row.cause << "\n" << help.toStdString();
    }
}

} // namespace
