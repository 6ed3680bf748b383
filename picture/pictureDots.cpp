/*
 * A picture file is opened, its rows are cut to the middle if asked and too wide, and the result
 * is placed on a line and dithered. Rows are pulled through this chain only while dither() runs,
 * so whether they could all be read is known only afterwards.
 */
#include "pictureDots.h"

#include <cstring>

namespace velkora {

namespace {

// The middle dotsPerLine pixels of each row of a wider picture.
class MiddleOfRow : public LightnessSource
{
public:
    explicit MiddleOfRow(LightnessSource &whole) : whole(whole), row(whole.width(), Qt::Uninitialized) {}
    int width() const override { return dotsPerLine; }
    int height() const override { return whole.height(); }
    bool readNext(uchar *middle) override
    {
        if (!whole.readNext(reinterpret_cast<uchar *>(row.data())))
            return false;
        // With an odd surplus the right side loses one more: of five pixels too many, two go on
        // the left and three on the right. The source must be at least dotsPerLine wide, or the
        // offset turns negative.
        std::memcpy(middle, row.constData() + (whole.width() - dotsPerLine) / 2, dotsPerLine);
        return true;
    }
    QString error() const override { return whole.error(); }

private:
    LightnessSource &whole;
    QByteArray row;
};

Outcome<QImage> openedDots(PictureFile &file)
{
    const Outcome<Done> opened = file.open();
    if (opened.failed())
        return opened.failure();
    return pictureDots(file);
}

} // namespace

Outcome<QImage> pictureDots(PictureFile &file)
{
    Outcome<std::unique_ptr<LightnessSource>> rows = file.lightness();
    if (rows.failed())
        return rows.failure();
    const PictureOptions &options = file.options();
    // Refers to the source held by rows without owning it, so rows has to outlive it.
    std::unique_ptr<LightnessSource> middle;
    if (options.crop && rows.value()->width() > dotsPerLine)
        middle = std::make_unique<MiddleOfRow>(*rows.value());
    LightnessSource &lightness = middle ? *middle : *rows.value();
    const int pictureWidth = lightness.width();
    // The plug-in sends whole bytes only: a partial last byte is widened with blank paper.
    const int lineWidth = options.center ? dotsPerLine : (pictureWidth + 7) / 8 * 8;
    // Without centring the picture starts at dot 0, so the padding falls on the right: 13 pixels
    // make a 16-dot line with three blank dots at its end.
    const int left = options.center ? (dotsPerLine - pictureWidth) / 2 : 0;
    QImage dots = dither(lightness, options.dithering, lineWidth, left);
    if (dots.isNull())
        return Failure(ExitStatus::Memory,
                       QStringLiteral("memory exhausted making the dots of the picture %1 (%2 x %3)")
                           .arg(file.name())
                           .arg(lineWidth)
                           .arg(lightness.height()));
    // Asked after dithering, because a row that fails to read is filled with blank paper and
    // dither() still returns an image; without this check a damaged picture would pass as a partly
    // blank one.
    if (!lightness.error().isEmpty())
        return unreadable(file.name(), QStringLiteral("damaged or cut short (%1)").arg(lightness.error()));
    return dots;
}

Outcome<QImage> pictureDots(const PictureOptions &options)
{
    PictureFile file(options);
    return openedDots(file);
}

Outcome<QImage> toolkitPictureDots(const PictureOptions &options)
{
    PictureFile file(options, PictureFile::WholeByTheToolkit);
    return openedDots(file);
}

} // namespace velkora
