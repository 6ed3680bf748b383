/*
 * Ties the process-wide stop callback to the life of an owner, and carries out the pause handshake
 * over two FIFOs.
 */
#include "processControl.h"

#include <QtCore/QFile>

namespace velkora {

StopSignals::~StopSignals()
{
    // An object whose install() failed or was never called must not take away a callback that
    // another one set.
    if (installed)
        (void)stopRequest::callOnEachStop({});
}

Outcome<Done> StopSignals::install(const std::function<void()> &onSignal)
{
    const Outcome<Done> calling = stopRequest::callOnEachStop(onSignal);
    installed = !calling.failed();
    return calling;
}

void passPauseGate()
{
    static const QString dir = QFile::decodeName(qgetenv("VELKORA_PAUSE_GATE"));
    if (dir.isEmpty())
        return;
    QFile pause(dir + QStringLiteral("/pause"));
    QFile go(dir + QStringLiteral("/go"));
    char answer = 0;
    // Opening a FIFO waits for its other end, so a test has to open pause first and then go.
    if (pause.open(QIODevice::WriteOnly | QIODevice::Unbuffered) && go.open(QIODevice::ReadOnly | QIODevice::Unbuffered)
        && pause.write("\1", 1) == 1)
        go.read(&answer, 1);
}

} // namespace velkora
