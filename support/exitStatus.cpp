/*
 * Builds the exit status part of the help text from one table that pairs each status with its
 * sentence, one line to an entry, in the table's order.
 */
#include "failure.h"

#include "processControl.h"

#include <QtCore/QStringList>

namespace velkora {

namespace {

struct Meaning
{
    ExitStatus status;
    const char *text;
};

// The README carries the same table.
const Meaning meanings[] = {
    {ExitStatus::Done, "done"},
    {ExitStatus::Usage, "wrong usage"},
    {ExitStatus::Input, "input unreadable, invalid or over a limit"},
    {ExitStatus::Plugin, "plug-in missing or incomplete"},
    {ExitStatus::Delivery, "job not (wholly) delivered, with the delivered count"},
    {ExitStatus::Output, "our own output not written (a drawing, a saved job, the serve folder)"},
    {ExitStatus::Serving, "cannot serve (listen, signals, no file handle for a connection)"},
    {ExitStatus::Memory, "memory exhausted"},
    {ExitStatus::Stopped, "stopped by %1: a job after the delivered count, serve once its jobs under way are saved "
                          "and drawn"},
};

} // namespace

QString exitStatusTable()
{
    QStringList lines(QStringLiteral("Exit status:"));
    for (const Meaning &meaning : meanings) {
        QString text = QLatin1String(meaning.text);
        // Only this sentence has a %1 to fill; arg() on the others would find no place for the
        // names.
        if (meaning.status == ExitStatus::Stopped)
            text = text.arg(stopRequest::stopNames());
        // Padded to three places, 0 and 130 line up, as in "    0  done". The sentence goes in
        // last, so that no percent sign in it is taken for a place to fill.
        lines.append(QStringLiteral("  %1  %2").arg(int(meaning.status), 3).arg(text));
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace velkora
