#include "pauseGate.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

PauseGate::PauseGate(std::function<void(int)> onPause, Kind gateKind) : afterPause(std::move(onPause)), kind(gateKind)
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

    if (kind == ServeDrawings) {
        qputenv("VELKORA_PAUSE_GATE", QFile::encodeName(dir.path()));
        return;
    }
    savedPreload = qgetenv("LD_PRELOAD");
    savedAsanOptions = qgetenv("ASAN_OPTIONS");
    qputenv("LD_PRELOAD", VELKORA_PAUSE_GATE_PATH);
    // Under AddressSanitizer the preloaded gate comes before the sanitizer's runtime.
    qputenv("ASAN_OPTIONS", savedAsanOptions + ":verify_asan_link_order=0");
    qputenv("VELKORA_GATE_DIR", QFile::encodeName(dir.path()));
}

PauseGate::~PauseGate()
{
    if (notifier && kind == ServeDrawings) {
        qunsetenv("VELKORA_PAUSE_GATE");
    } else if (notifier) {
        qputenv("LD_PRELOAD", savedPreload);
        qputenv("ASAN_OPTIONS", savedAsanOptions);
        qunsetenv("VELKORA_GATE_DIR");
    }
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
