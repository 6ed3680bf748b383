#include "pngLightness.h"

#include "lightness.h"
#include "pictureInput.h"
#include "pictureSizeLimit.h"
#include "pngRows.h"

#include <algorithm>

namespace velkora {

namespace {

class PngRowLightness : public LightnessSource
{
public:
    explicit PngRowLightness(std::unique_ptr<PngRows> rows) : rows(std::move(rows)), pictureSize(this->rows->size()) {}

    int width() const override { return pictureSize.width(); }
    int height() const override { return pictureSize.height(); }

    bool readNext(uchar *row) override
    {
        const uchar *pixels = rows->readRow();
        if (!pixels)
            return false;
        const int count = pictureSize.width();
        switch (rows->channels()) {
        case 1:
            std::copy(pixels, pixels + count, row);
            break;
        case 2:
            for (int x = 0; x < count; ++x, pixels += 2)
                row[x] = onWhite(pixels[0], pixels[1]);
            break;
        case 3:
            for (int x = 0; x < count; ++x, pixels += 3)
                row[x] = uchar(luma(pixels[0], pixels[1], pixels[2]));
            break;
        default:
            for (int x = 0; x < count; ++x, pixels += 4)
                row[x] = onWhite(luma(pixels[0], pixels[1], pixels[2]), pixels[3]);
            break;
        }
        return true;
    }

    QString error() const override { return rows->error(); }

private:
    const std::unique_ptr<PngRows> rows;
    const QSize pictureSize;
};

} // namespace

Outcome<std::unique_ptr<LightnessSource>> pngLightness(const PictureOptions &options)
{
    const QString file = pictureName(options);
    std::unique_ptr<PngRows> rows(new PngRows(options.file));
    switch (rows->opening()) {
    case PngRows::NotPng:
    case PngRows::Interlaced:
        return std::unique_ptr<LightnessSource>();
    case PngRows::Unreadable:
        return unreadable(file,
                          QStringLiteral("its header gives no size (damaged or cut short: %1)").arg(rows->error()));
    case PngRows::Opened:
        break;
    }
    const QSize size = rows->size();
    const PrintedSize printed = printedSize(size, options.width, options.fit);
    const Outcome<Done> withinLimit = checkPictureSize(file, size, printed, options.maxPixels, options.checkRows);
    if (withinLimit.failed())
        return withinLimit.failure();
    if (!rows->begin())
        return unreadable(file, rows->error());

    std::unique_ptr<LightnessSource> lightness(new PngRowLightness(std::move(rows)));
    if (printed.width == size.width() && printed.height == size.height())
        return lightness;
    return std::unique_ptr<LightnessSource>(new ScaledLightness(std::move(lightness), int(printed.width),
                                                                int(printed.height)));
}

} // namespace velkora
