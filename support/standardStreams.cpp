/*
 * Treats the name "-" as a standard stream and other paths as files, when opening, reading and
 * naming an input. A caller opens with openInput, then takes pieces with readInputPiece, which
 * chooses between QFile's read and readWaiting. Messages try the console first and fall back to
 * stderr.
 */
#include "standardStreams.h"

#include "terminalInput.h"

#include <cstdio>

namespace velkora {

const QString standardStreamName = QStringLiteral("-");

QString inputName(const QString &path)
{
    return path == standardStreamName ? QStringLiteral("standard input") : path;
}

bool openInput(QFile &file, const QString &path)
{
    return path == standardStreamName ? file.open(stdin, QIODevice::ReadOnly) : file.open(QIODevice::ReadOnly);
}

Outcome<qint64> readInputPiece(QFile &input, const QString &path, bool regularFile, char *data, qint64 size)
{
    const int descriptor = input.handle();
    // With no descriptor there is nothing readWaiting could wait on, so QFile reads.
    if (descriptor < 0 || regularFile) {
        const qint64 got = input.read(data, size);
        if (got < 0)
            return Failure(ExitStatus::Input,
                           QStringLiteral("cannot read %1: %2").arg(inputName(path), input.errorString()));
        return got;
    }
    const Outcome<qint64> got = readWaiting(descriptor, data, size);
    // A stop passes through unchanged; other failures are given the input's name.
    if (got.failed() && got.failure().status() != ExitStatus::Stopped)
        return got.failure().about(QStringLiteral("cannot read %1").arg(inputName(path)));
    return got;
}

void writeMessageLine(const QString &line)
{
    const QString whole = line + QLatin1Char('\n');
    if (!writeToConsole(ConsoleStream::error, whole))
        std::fputs(whole.toLocal8Bit().constData(), stderr);
}

bool openStandardOutput(QFile &file)
{
    return file.open(fileno(stdout), QIODevice::WriteOnly | QIODevice::Unbuffered);
}

} // namespace velkora
