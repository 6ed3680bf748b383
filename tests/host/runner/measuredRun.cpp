#include "measuredRun.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryFile>

#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

MeasuredRun runMeasured(const QStringList &arguments, rlim_t addressSpaceBytes, const QString &standardInput)
{
    MeasuredRun run;
    QTemporaryFile errors;
    if (!errors.open())
        return run;

    const QByteArray program = QFile::encodeName(QStringLiteral(VELKORA_PRINT_PATH));
    QList<QByteArray> encoded;
    for (const QString &argument : arguments)
        encoded.append(QFile::encodeName(argument));
    std::vector<char *> argv{const_cast<char *>(program.constData())};
    for (QByteArray &argument : encoded)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    const QByteArray input = standardInput.isEmpty() ? QByteArray("/dev/null") : QFile::encodeName(standardInput);
    const int errorDescriptor = errors.handle();
    const pid_t child = ::fork();
    if (child == 0) {
        // Only calls that are safe between fork and exec.
        ::dup2(::open(input.constData(), O_RDONLY), STDIN_FILENO);
        ::dup2(::open("/dev/null", O_WRONLY), STDOUT_FILENO);
        ::dup2(errorDescriptor, STDERR_FILENO);
        if (addressSpaceBytes != 0) {
            const rlimit limit = {addressSpaceBytes, addressSpaceBytes};
            ::setrlimit(RLIMIT_AS, &limit);
        }
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    if (child < 0 || ::wait4(child, &status, 0, &usage) != child)
        return run;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    run.peakKiB = usage.ru_maxrss;
    errors.seek(0);
    run.standardError = QString::fromLocal8Bit(errors.readAll());
    return run;
}

bool memoryIsMeasurable()
{
#ifdef VELKORA_TESTS_SANITIZED
    return false;
#else
    return true;
#endif
}
