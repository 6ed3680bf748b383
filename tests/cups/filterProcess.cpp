#include "filterProcess.h"

#include <QtCore/QProcess>

namespace {

// A bound for a program that hangs, not a measure of speed.
const int hungMs = 120000;

} // namespace

QStringList ProgramRun::linesStartingWith(const QString &prefix) const
{
    QStringList found;
    for (const QString &line : standardError.split(QLatin1Char('\n')))
        if (line.startsWith(prefix))
            found << line;
    return found;
}

ProgramRun runProgram(const QString &program, const QStringList &arguments, const QByteArray &input,
                      const QProcessEnvironment &environment)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    ProgramRun run;
    if (!process.waitForStarted(hungMs)) {
        run.standardError = process.errorString();
        return run;
    }
    process.write(input);
    process.closeWriteChannel();
    if (!process.waitForFinished(hungMs))
        process.kill();
    process.waitForFinished();
    run.exitedNormally = process.exitStatus() == QProcess::NormalExit && process.error() != QProcess::Crashed;
    run.exitCode = process.exitCode();
    run.standardOutput = process.readAllStandardOutput();
    run.standardError = QString::fromLocal8Bit(process.readAllStandardError());
    return run;
}

ProgramRun runFilter(const QString &filter, const QByteArray &input, const QString &file)
{
    QStringList arguments = {QStringLiteral("7"), QStringLiteral("cashier"), QStringLiteral("receipt"),
                             QStringLiteral("1"), QString()};
    if (!file.isEmpty())
        arguments << file;
    return runProgram(filter, arguments, input);
}
