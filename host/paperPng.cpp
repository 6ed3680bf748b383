#include "paperPng.h"

#include "silencedStandardError.h"

#include <QtCore/QFile>
#include <QtCore/QSaveFile>
#include <QtGui/QImageWriter>

#include <cstdio>

namespace velkora {

namespace {

Failure cannotWrite(const QString &path, const QString &why)
{
    return Failure(ExitStatus::transport, QStringLiteral("cannot write %1: %2").arg(path, why));
}

// A write the device refused says why there; the writer only knows that it failed.
QString whyNotWritten(const QImageWriter &writer, const QFileDevice &device)
{
    return device.error() != QFileDevice::NoError ? device.errorString() : writer.errorString();
}

// Written with libpng's own complaints kept off standard error.
bool writePng(QImageWriter &writer, const QImage &picture)
{
    const SilencedStandardError quiet;
    return writer.write(picture);
}

} // namespace

Failure writePaperPng(const QImage &picture, const QString &path)
{
    if (path == QLatin1String("-")) {
        QFile out;
        // Unbuffered, on the descriptor: a failed write shows here, not unseen at exit.
        if (!out.open(fileno(stdout), QIODevice::WriteOnly | QIODevice::Unbuffered))
            return cannotWrite(QStringLiteral("standard output"), out.errorString());
        QImageWriter writer(&out, "png");
        if (!writePng(writer, picture))
            return cannotWrite(QStringLiteral("standard output"), whyNotWritten(writer, out));
        return Failure();
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return cannotWrite(path, file.errorString());
    QImageWriter writer(&file, "png");
    if (!writePng(writer, picture))
        return cannotWrite(path, whyNotWritten(writer, file));
    if (!file.commit())
        return cannotWrite(path, file.errorString());
    return Failure();
}

} // namespace velkora
