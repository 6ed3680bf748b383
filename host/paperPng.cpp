#include "paperPng.h"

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

} // namespace

Failure writePaperPng(const QImage &picture, const QString &path)
{
    if (path == QLatin1String("-")) {
        QFile out;
        if (!out.open(stdout, QIODevice::WriteOnly))
            return cannotWrite(QStringLiteral("standard output"), out.errorString());
        QImageWriter writer(&out, "png");
        if (!writer.write(picture))
            return cannotWrite(QStringLiteral("standard output"), writer.errorString());
        return Failure();
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return cannotWrite(path, file.errorString());
    QImageWriter writer(&file, "png");
    if (!writer.write(picture))
        return cannotWrite(path, writer.errorString());
    if (!file.commit())
        return cannotWrite(path, file.errorString());
    return Failure();
}

} // namespace velkora
