#include "pictureSizeLimit.h"

#include <cmath>

namespace velkora {

namespace {

// "12.0 megapixels"; below a megapixel, where a tenth says nothing, "35840 in all".
QString pixelCount(qint64 pixels)
{
    if (pixels < 1000 * 1000)
        return QStringLiteral("%1 in all").arg(pixels);
    return QStringLiteral("%1 megapixels").arg(double(pixels) / 1e6, 0, 'f', 1);
}

Failure overLimit(const QString &what, qint64 width, qint64 height, qint64 maxPixels)
{
    return Failure(ExitStatus::Input, QStringLiteral("%1 %2 x %3 pixels (%4), over --max-pixels %5")
                                          .arg(what)
                                          .arg(width)
                                          .arg(height)
                                          .arg(pixelCount(width * height))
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

Outcome<Done> checkPictureSize(const QString &file, const QSize &declared, const PrintedSize &printed, qint64 maxPixels,
                               const PrintedRowsCheck &checkRows)
{
    if (qint64(declared.width()) * declared.height() > maxPixels)
        return overLimit(QStringLiteral("the picture %1 is").arg(file), declared.width(), declared.height(), maxPixels);
    if (printed.width * printed.height > maxPixels)
        return overLimit(QStringLiteral("the picture %1 scaled to %2 dots wide is").arg(file).arg(printed.width),
                         printed.width, printed.height, maxPixels);
    return checkRows ? checkRows(printed.height) : done;
}

} // namespace velkora
