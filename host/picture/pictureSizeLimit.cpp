#include "pictureSizeLimit.h"

#include <cmath>

namespace velkora {

namespace {

QString megapixels(qint64 pixels)
{
    return QString::number(double(pixels) / 1e6, 'f', 1);
}

Failure overLimit(const QString &what, qint64 width, qint64 height, qint64 maxPixels)
{
    return Failure(ExitStatus::Input, QStringLiteral("%1 %2 x %3 pixels (%4 megapixels), over --max-pixels %5")
                                          .arg(what)
                                          .arg(width)
                                          .arg(height)
                                          .arg(megapixels(width * height))
                                          .arg(maxPixels));
}

} // namespace

PrintedSize printedSize(const QSize &declared, int width, bool fit)
{
    if (declared.width() <= width && !fit)
        return {declared.width(), declared.height()};
    const qint64 height = std::llround(double(declared.height()) * width / declared.width());
    return {width, qMax<qint64>(1, height)};
}

Outcome<Done> checkPictureSize(const QString &file, const QSize &declared, const PrintedSize &printed, qint64 maxPixels)
{
    if (qint64(declared.width()) * declared.height() > maxPixels)
        return overLimit(QStringLiteral("the picture %1 is").arg(file), declared.width(), declared.height(), maxPixels);
    if (printed.width * printed.height > maxPixels)
        return overLimit(QStringLiteral("the picture %1 scaled to %2 dots wide is").arg(file).arg(printed.width),
                         printed.width, printed.height, maxPixels);
    return done;
}

} // namespace velkora
