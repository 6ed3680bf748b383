#include "pictureInput.h"

#include "pictureSizeLimit.h"
#include "support/silencedStandardError.h"

#include <QtCore/QFileInfo>
#include <QtGui/QImageReader>

namespace velkora {

Failure unreadable(const QString &file, const QString &why)
{
    return Failure(ExitStatus::Input, QStringLiteral("cannot read the picture %1: %2").arg(file, why));
}

QString pictureName(const PictureOptions &options)
{
    return options.name.isEmpty() ? options.file : options.name;
}

Outcome<Done> checkPictureFile(const PictureOptions &options)
{
    const QFileInfo info(options.file);
    if (info.isDir())
        return unreadable(pictureName(options), QStringLiteral("it is a folder"));
    if (info.isFile() && info.size() == 0)
        return unreadable(pictureName(options), QStringLiteral("the file is empty"));
    return done;
}

Outcome<QImage> readPicture(const PictureOptions &options)
{
    const Outcome<Done> readable = checkPictureFile(options);
    if (readable.failed())
        return readable.failure();
    const QString file = pictureName(options);
    const int width = options.width;
    const bool fit = options.fit;

    // libpng complains on standard error while the header is read too.
    const SilencedStandardError quiet;
    QImageReader reader(options.file);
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
    const Outcome<Done> withinLimit = checkPictureSize(file, size, printed, options.maxPixels, options.checkRows);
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
    // A reader that could not scale as it read leaves it to be done here, by the same rule.
    const PrintedSize wanted = printedSize(picture.size(), width, fit);
    if (wanted.width != picture.width() || wanted.height != picture.height()) {
        const QSize scaled(int(wanted.width), int(wanted.height));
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
