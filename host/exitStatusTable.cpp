#include "exitStatusTable.h"

#include "failure.h"

namespace velkora {

namespace {

struct StatusMeaning
{
    ExitStatus status;
    const char *meaning;
};

// The README carries the same table.
const StatusMeaning meanings[] = {
    {ExitStatus::success, "done"},
    {ExitStatus::usage, "wrong usage"},
    {ExitStatus::input, "input unreadable, invalid or over a limit"},
    {ExitStatus::plugin, "plug-in missing or incomplete"},
    {ExitStatus::transport, "job not (wholly) delivered, with the delivered count"},
    {ExitStatus::output, "our own output not written (a drawing, a saved job, the serve folder)"},
    {ExitStatus::serving, "cannot serve (listen, signals)"},
    {ExitStatus::memory, "memory exhausted"},
    {ExitStatus::stopped, "stopped by SIGINT or SIGTERM, after the delivered count"},
};

} // namespace

QString exitStatusTable()
{
    QString table = QStringLiteral("Exit status:");
    for (const StatusMeaning &row : meanings)
        table += QStringLiteral("\n  %1  %2").arg(int(row.status), 3).arg(QString::fromLatin1(row.meaning));
    return table;
}

} // namespace velkora
