#include "measuredRun.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryFile>

#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

std::vector<char *> pointersTo(QList<QByteArray> &words)
{
    std::vector<char *> pointers;
    for (QByteArray &word : words)
        pointers.push_back(word.data());
    pointers.push_back(nullptr);
    return pointers;
}

MeasuredRun launch(const QStringList &arguments, const QProcessEnvironment &environment, const QString &inputPath,
                   rlim_t addressSpaceBytes)
{
    MeasuredRun run;
    QTemporaryFile errors;
    QTemporaryFile report;
    if (!errors.open() || !report.open())
        return run;

    // Everything the child needs is made before the fork.
    QList<QByteArray> words{QByteArrayLiteral(VELKORA_MEASURED_LAUNCHER_PATH), QFile::encodeName(report.fileName()),
                            QFile::encodeName(QStringLiteral(VELKORA_PRINT_PATH))};
    for (const QString &argument : arguments)
        words.append(QFile::encodeName(argument));
    QList<QByteArray> variables;
    for (const QString &variable : environment.toStringList())
        variables.append(variable.toLocal8Bit());
    std::vector<char *> argv = pointersTo(words);
    std::vector<char *> envp = pointersTo(variables);
    const QByteArray input = QFile::encodeName(inputPath);

    const int errorDescriptor = errors.handle();
    const pid_t child = ::fork();
    if (child == 0) {
        // Only calls that are safe between fork and exec.
        const int in = ::open(input.constData(), O_RDONLY);
        const int null = ::open("/dev/null", O_RDWR);
        ::dup2(in, STDIN_FILENO);
        ::dup2(null, STDOUT_FILENO);
        ::dup2(errorDescriptor, STDERR_FILENO);
        if (addressSpaceBytes != 0) {
            const rlimit limit = {addressSpaceBytes, addressSpaceBytes};
            ::setrlimit(RLIMIT_AS, &limit);
        }
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return run;
    const QList<QByteArray> figures = report.readAll().simplified().split(' ');
    run.exitCode = figures.value(0).toInt();
    run.signal = figures.value(1).toInt();
    run.peakKiB = figures.value(2).toLong();
    errors.seek(0);
    run.standardError = QString::fromLocal8Bit(errors.readAll());
    return run;
}

} // namespace

MeasuredRun runMeasured(const QStringList &arguments, rlim_t addressSpaceBytes, const QString &standardInput)
{
    return launch(arguments, QProcessEnvironment::systemEnvironment(),
                  standardInput.isEmpty() ? QStringLiteral("/dev/null") : standardInput, addressSpaceBytes);
}

MeasuredRun runMeasured(const QStringList &arguments, const QProcessEnvironment &environment, const QString &inputPath)
{
    return launch(arguments, environment, inputPath, 0);
}

bool memoryIsMeasurable()
{
#ifdef VELKORA_TESTS_SANITIZED
    return false;
#else
    return true;
#endif
}
