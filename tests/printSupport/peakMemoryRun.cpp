#include "peakMemoryRun.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryFile>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

PeakMemoryRun runMeasuringMemory(const QStringList &arguments, const QProcessEnvironment &environment,
                                 const QString &inputPath, const QString &outputPath)
{
    PeakMemoryRun run;
    QTemporaryFile errors;
    if (!errors.open())
        return run;
    QTemporaryFile report;
    if (!report.open())
        return run;
    std::vector<QByteArray> words{QByteArrayLiteral(VELKORA_PEAK_MEMORY_PATH), QFile::encodeName(report.fileName()),
                                  QByteArrayLiteral(VELKORA_PRINT_PATH)};
    for (const QString &argument : arguments)
        words.push_back(argument.toLocal8Bit());
    std::vector<QByteArray> variables;
    for (const QString &variable : environment.toStringList())
        variables.push_back(variable.toLocal8Bit());
    std::vector<char *> argv, envp;
    for (QByteArray &word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    for (QByteArray &variable : variables)
        envp.push_back(variable.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, QFile::encodeName(inputPath).constData(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, QFile::encodeName(outputPath).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, errors.handle(), 2);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return run;
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return run;
    const QList<QByteArray> figures = report.readAll().simplified().split(' ');
    run.exitCode = figures.value(0).toInt();
    run.peakKilobytes = figures.value(1).toLongLong();
    errors.seek(0);
    run.standardError = QString::fromLocal8Bit(errors.readAll());
    return run;
}

bool peakMemoryMeans()
{
#ifdef VELKORA_SANITIZED
    return false;
#else
    return true;
#endif
}
