#include "withoutDisplay.h"

QProcessEnvironment environmentWithoutDisplay()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // No display: the program must find its own way to draw.
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    // For sanitizer builds: the offscreen platform's screen outlives the program.
    environment.insert(QStringLiteral("LSAN_OPTIONS"), QStringLiteral("suppressions=%1:print_suppressions=0")
                                                           .arg(QStringLiteral(VELKORA_LEAK_SUPPRESSIONS)));
    QStringList asanOptions(environment.value(QStringLiteral("ASAN_OPTIONS")));
    asanOptions.removeAll(QString());
    environment.insert(QStringLiteral("ASAN_OPTIONS"),
                       (asanOptions << QStringLiteral("fast_unwind_on_malloc=0")).join(QLatin1Char(':')));
    return environment;
}

VelkoraPrintRun runWithoutDisplay(const QStringList &arguments, const QByteArray &input)
{
    return runVelkoraPrint(arguments, input, environmentWithoutDisplay());
}

std::unique_ptr<QProcess> startWithoutDisplay(const QStringList &arguments)
{
    return startVelkoraPrint(arguments, environmentWithoutDisplay());
}
