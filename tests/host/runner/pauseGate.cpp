#include "pauseGate.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

PauseGate::PauseGate(std::function<void(int)> onPause) : afterPause(std::move(onPause))
{
    const QByteArray pausePath = QFile::encodeName(dir.filePath(QStringLiteral("pause")));
    const QByteArray goPath = QFile::encodeName(dir.filePath(QStringLiteral("go")));
    if (!dir.isValid() || mkfifo(pausePath.constData(), 0600) != 0 || mkfifo(goPath.constData(), 0600) != 0)
        return;
    // Read and write ends both, so that neither open waits for velkora-print.
    pauseFifo = open(pausePath.constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    goFifo = open(goPath.constData(), O_RDWR | O_CLOEXEC);
    if (pauseFifo < 0 || goFifo < 0)
        return;
    notifier = std::make_unique<QSocketNotifier>(pauseFifo, QSocketNotifier::Read);
    QObject::connect(notifier.get(), &QSocketNotifier::activated, [this] { letPausesEnd(); });
    qputenv("VELKORA_PAUSE_GATE", QFile::encodeName(dir.path()));
}

PauseGate::~PauseGate()
{
    if (notifier)
        qunsetenv("VELKORA_PAUSE_GATE");
    notifier.reset();
    if (pauseFifo >= 0)
        close(pauseFifo);
    if (goFifo >= 0)
        close(goFifo);
}

void PauseGate::letPausesEnd()
{
    char byte;
    while (read(pauseFifo, &byte, 1) == 1) {
        afterPause(++pauseCount);
        const char go = 1;
        if (write(goFifo, &go, 1) != 1)
            return;
    }
}
