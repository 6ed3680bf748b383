#include "velkoraPrintRun.h"

#include <QtCore/QProcessEnvironment>

namespace {

// A generous bound for a run that hangs, not a measure of speed.
const int hungMs = 120000;

QProcessEnvironment environment()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // No display: the program must find its own way to draw.
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    // For sanitizer builds: the offscreen platform's screen outlives the program.
    environment.insert(QStringLiteral("LSAN_OPTIONS"),
                       QStringLiteral("suppressions=%1:print_suppressions=0").arg(QStringLiteral(VELKORA_LEAK_SUPPRESSIONS)));
    QStringList asanOptions(environment.value(QStringLiteral("ASAN_OPTIONS")));
    asanOptions.removeAll(QString());
    environment.insert(QStringLiteral("ASAN_OPTIONS"), (asanOptions << QStringLiteral("fast_unwind_on_malloc=0")).join(QLatin1Char(':')));
    return environment;
}

} // namespace

std::unique_ptr<QProcess> startVelkoraPrint(const QStringList &arguments)
{
    auto process = std::make_unique<QProcess>();
    process->setProcessEnvironment(environment());
    process->start(QStringLiteral(VELKORA_PRINT_PATH), arguments);
    process->waitForStarted(hungMs);
    return process;
}

VelkoraPrintRun runVelkoraPrint(const QStringList &arguments, const QByteArray &input)
{
    const std::unique_ptr<QProcess> process = startVelkoraPrint(arguments);
    process->write(input);
    process->closeWriteChannel();
    VelkoraPrintRun run;
    if (!process->waitForFinished(hungMs)) {
        process->kill();
        process->waitForFinished();
        run.err = "velkora-print did not finish";
        return run;
    }
    run.exitCode = process->exitStatus() == QProcess::NormalExit ? process->exitCode() : -1;
    run.out = process->readAllStandardOutput();
    run.err = process->readAllStandardError();
    return run;
}
