#include "standardStreams.h"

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

Outcome<QByteArray> readInput(const QString &path)
{
    QFile file(path == standardStreamName ? QString() : path);
    if (!openInput(file, path))
        return Failure(ExitStatus::Input,
                       QStringLiteral("cannot read %1: %2").arg(inputName(path), file.errorString()));
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return Failure(ExitStatus::Input,
                       QStringLiteral("cannot read %1: %2").arg(inputName(path), file.errorString()));
    return bytes;
}

bool openStandardOutput(QFile &file)
{
    return file.open(fileno(stdout), QIODevice::WriteOnly | QIODevice::Unbuffered);
}

} // namespace velkora
