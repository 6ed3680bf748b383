#include "paperPng.h"

#include "support/silencedStandardError.h"
#include "support/standardStreams.h"

#include <QtCore/QFile>
#include <QtCore/QSaveFile>
#include <QtGui/QImageWriter>

namespace velkora {

namespace {

Failure cannotWrite(const QString &path, const QString &why)
{
    return Failure(ExitStatus::Output, QStringLiteral("cannot write %1: %2").arg(path, why));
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

Outcome<Done> writePaperPng(const QImage &picture, const QString &path)
{
    if (path == standardStreamName) {
        QFile out;
        if (!openStandardOutput(out))
            return cannotWrite(QStringLiteral("standard output"), out.errorString());
        QImageWriter writer(&out, "png");
        if (!writePng(writer, picture))
            return cannotWrite(QStringLiteral("standard output"), whyNotWritten(writer, out));
        return done;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return cannotWrite(path, file.errorString());
    QImageWriter writer(&file, "png");
    if (!writePng(writer, picture))
        return cannotWrite(path, whyNotWritten(writer, file));
    if (!file.commit())
        return cannotWrite(path, file.errorString());
    return done;
}

} // namespace velkora
