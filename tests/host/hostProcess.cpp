#include "hostProcess.h"

#include <QtCore/QEventLoop>
#include <QtCore/QProcess>
#include <QtCore/QTimer>

HostRun runHost(const QStringList &arguments, const QByteArray &input)
{
    QProcess process;
    process.setProgram(QStringLiteral(VELKORA_PRINT_PATH));
    process.setArguments(arguments);
    QEventLoop loop;
    QObject::connect(&process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), &loop,
                     &QEventLoop::quit);
    QObject::connect(&process, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    // Only a guard against a hung run, so the suite ends; no test waits on it.
    QTimer::singleShot(120000, &process, &QProcess::kill);
    process.start();
    process.write(input);
    process.closeWriteChannel();
    if (process.state() != QProcess::NotRunning)
        loop.exec();
    process.waitForFinished();

    HostRun run;
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.standardOutput = process.readAllStandardOutput();
    run.standardError = QString::fromLocal8Bit(process.readAllStandardError());
    return run;
}

QString pluginPath()
{
    return QStringLiteral(VELKORA9_MODULE_PATH);
}
