#include "velkoraPrintProcess.h"

#include <QtCore/QAbstractEventDispatcher>
#include <QtCore/QDeadlineTimer>
#include <QtCore/QEventLoop>
#include <QtCore/QTimer>

namespace {

// Only a guard against a hung run, so the suite ends; no test waits on it.
const int hungMs = 120000;

// False when the run hung.
bool endsInTime(QProcess &process)
{
    const QDeadlineTimer deadline(hungMs);
    if (QAbstractEventDispatcher::instance() && process.state() != QProcess::NotRunning) {
        QEventLoop loop;
        QObject::connect(&process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), &loop,
                         &QEventLoop::quit);
        QObject::connect(&process, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
        QTimer::singleShot(hungMs, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return process.state() == QProcess::NotRunning || process.waitForFinished(int(deadline.remainingTime()));
}

} // namespace

VelkoraPrintProcess::VelkoraPrintProcess(const QStringList &arguments, const QProcessEnvironment &environment)
{
    setProgram(QStringLiteral(VELKORA_PRINT_PATH));
    setArguments(arguments);
    setProcessEnvironment(environment);
}

VelkoraPrintRun VelkoraPrintProcess::run(const QByteArray &input)
{
    start();
    // A test may have given standard input a file instead.
    if (!input.isEmpty())
        write(input);
    closeWriteChannel();
    const bool ended = endsInTime(*this);
    if (!ended) {
        kill();
        waitForFinished();
    }
    VelkoraPrintRun run;
    run.exitCode = exitStatus() == QProcess::NormalExit ? exitCode() : -1;
    run.standardOutput = readAllStandardOutput();
    run.standardError = QString::fromLocal8Bit(readAllStandardError());
    if (!ended)
        run.standardError += QStringLiteral("velkora-print did not finish");
    return run;
}

VelkoraPrintRun runVelkoraPrint(const QStringList &arguments, const QByteArray &input,
                                const QProcessEnvironment &environment)
{
    return VelkoraPrintProcess(arguments, environment).run(input);
}

std::unique_ptr<QProcess> startVelkoraPrint(const QStringList &arguments, const QProcessEnvironment &environment)
{
    auto process = std::make_unique<VelkoraPrintProcess>(arguments, environment);
    process->start();
    process->waitForStarted(hungMs);
    return process;
}
