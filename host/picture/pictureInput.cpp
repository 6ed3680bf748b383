#include "pictureInput.h"

#include "support/silencedStandardError.h"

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

Outcome<QImage> readPicture(const QString &file, int width, bool fit)
{
    QImageReader reader(file);
    const QSize size = reader.size();
    if (size.isValid() && (size.width() > width || fit))
        reader.setScaledSize(QSize(width, scaledHeight(size, width)));

    QImage picture;
    bool read = false;
    {
        const SilencedStandardError quiet;
        read = reader.read(&picture);
    }
    if (!read)
        return Failure(ExitStatus::Input, QStringLiteral("cannot read the picture %1: %2").arg(file, reader.errorString()));
    if (picture.width() > width || (fit && picture.width() != width))
        picture = picture.scaled(width, scaledHeight(picture.size(), width), Qt::IgnoreAspectRatio,
                                 Qt::SmoothTransformation);
    return picture;
}

} // namespace velkora
