#include "pictureInput.h"

#include "pictureSizeLimit.h"
#include "support/silencedStandardError.h"

#include <QtCore/QFileInfo>
#include <QtGui/QImageReader>

#include <cmath>

namespace velkora {

namespace {

// Keeps the proportions; a picture never shrinks to nothing.
int scaledHeight(const QSize &size, int width)
{
    return qMax(1, int(std::lround(double(size.height()) * width / size.width())));
}

} // namespace

Failure unreadable(const QString &file, const QString &why)
{
    return Failure(ExitStatus::Input, QStringLiteral("cannot read the picture %1: %2").arg(file, why));
}

Outcome<Done> checkPictureFile(const QString &file)
{
    const QFileInfo info(file);
    if (info.isDir())
        return unreadable(file, QStringLiteral("it is a folder"));
    if (info.isFile() && info.size() == 0)
        return unreadable(file, QStringLiteral("the file is empty"));
    return done;
}

Outcome<QImage> readPicture(const QString &file, int width, bool fit, qint64 maxPixels)
{
    const Outcome<Done> readable = checkPictureFile(file);
    if (readable.failed())
        return readable.failure();

    // libpng complains on standard error while the header is read too.
    const SilencedStandardError quiet;
    QImageReader reader(file);
    // A camera stores its JPEG as the sensor saw it and says in EXIF how it was held.
    reader.setAutoTransform(true);
    const QSize stored = reader.size();
    if (!stored.isValid())
        return unreadable(file, reader.error() == QImageReader::UnknownError
                                    ? QStringLiteral("its header gives no size (damaged or cut short)")
                                    : reader.errorString());
    const bool turned = reader.transformation() & QImageIOHandler::TransformationRotate90;
    const QSize size = turned ? stored.transposed() : stored;
    const PrintedSize printed = printedSize(size, width, fit);
    const Outcome<Done> withinLimit = checkPictureSize(file, size, printed, maxPixels);
    if (withinLimit.failed())
        return withinLimit.failure();
    // The reader scales the stored picture, before it turns it.
    if (printed.width != size.width()) {
        const QSize scaled(int(printed.width), int(printed.height));
        reader.setScaledSize(turned ? scaled.transposed() : scaled);
    }

    QImage picture;
    if (!reader.read(&picture))
        return unreadable(file, reader.errorString());
    if (picture.isNull())
        return unreadable(file, QStringLiteral("it decodes to no picture"));
    if (picture.width() > width || (fit && picture.width() != width)) {
        const QSize scaled(width, scaledHeight(picture.size(), width));
        picture = picture.scaled(scaled, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        if (picture.isNull())
            return Failure(ExitStatus::Memory, QStringLiteral("memory exhausted scaling the picture %1 to %2 x %3")
                                                   .arg(file)
                                                   .arg(scaled.width())
                                                   .arg(scaled.height()));
    }
    return picture;
}

} // namespace velkora
