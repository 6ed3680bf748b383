#include "filterRun.h"

#include "processControl.h"

#include <csignal>
#include <cstdio>

namespace velkora {

namespace {

// One write a line, so the scheduler never reads two lines run together.
void writeLine(const char *prefix, const QString &text)
{
    const QByteArray line = QByteArray(prefix) + text.toLocal8Bit() + '\n';
    std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
}

} // namespace

void reportError(const QString &sentence)
{
    writeLine("ERROR: ", sentence);
}

void reportError(const Failure &failure)
{
    reportError(failure.message(QStringLiteral("the filter's ")));
}

void reportInfo(const QString &sentence)
{
    writeLine("INFO: ", sentence);
}

void reportDebug(const QString &sentence)
{
    writeLine("DEBUG: ", sentence);
}

void reportPagePrinted(int page)
{
    writeLine("PAGE: ", QStringLiteral("%1 1").arg(page));
}

void reportPageProgress(int percent)
{
    writeLine("ATTR: ", QStringLiteral("job-media-progress=%1").arg(percent));
}

// Deferred before it watches: the filter never ends at once, whatever it has sent.
void handleStopSignals()
{
    stopRequest::defer();
    stopRequest::watch();
    std::signal(SIGPIPE, SIG_IGN);
}

int stopSignalNumber()
{
    return stopRequest::signalNumber();
}

} // namespace velkora
