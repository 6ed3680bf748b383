#include "pictureFilter.h"

#include "appLimits.h"
#include "deviceSending.h"
#include "receiptPlugin.h"

#include "picture/dithering.h"
#include "picture/lightness.h"
#include "picture/pictureDots.h"
#include "picture/pictureFile.h"

#include <printerBytes.h>

#include <QtCore/QFile>

#include <cstring>
#include <limits>
#include <memory>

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
        std::memcpy(middle, row.constData() + (whole.width() - dotsPerLine) / 2, dotsPerLine);
        return true;
    }
    QString error() const override { return whole.error(); }

private:
    LightnessSource &whole;
    QByteArray row;
};

Outcome<QImage> croppedDots(const PictureOptions &options)
{
    // Read at its own size: a picture no wider than the line is kept as it is.
    PictureOptions unscaled = options;
    unscaled.width = std::numeric_limits<int>::max();
    PictureFile file(unscaled);
    const Outcome<Done> opened = file.open();
    if (opened.failed())
        return opened.failure();
    Outcome<std::unique_ptr<LightnessSource>> rows = file.lightness();
    if (rows.failed())
        return rows.failure();
    const std::unique_ptr<LightnessSource> source = std::move(rows).take();
    if (source->width() <= dotsPerLine)
        return pictureDots(options);
    MiddleOfRow middle(*source);
    QImage dots = dither(middle, options.dithering, dotsPerLine, 0);
    if (dots.isNull())
        return Failure(ExitStatus::Memory, QStringLiteral("memory exhausted making the dots of the picture"));
    if (!middle.error().isEmpty())
        return unreadable(options.file, QStringLiteral("damaged or cut short (%1)").arg(middle.error()));
    return dots;
}

Outcome<QImage> jobDots(pappl_job_t *job, const QString &file)
{
    PictureOptions picture;
    picture.file = file;
    picture.center = true;
    picture.maxPixels = appLimits().maxPixels;
    pappl_pr_options_t *options = papplJobCreatePrintOptions(job, 1, false);
    const pappl_scaling_t scaling = options->print_scaling;
    papplJobDeletePrintOptions(options);
    if (scaling == PAPPL_SCALING_NONE)
        return croppedDots(picture);
    picture.fit = scaling == PAPPL_SCALING_FIT || scaling == PAPPL_SCALING_FILL;
    return pictureDots(picture);
}

} // namespace

bool filterPicture(pappl_job_t *job, pappl_device_t *device, void *)
{
    papplJobSetImpressions(job, 1);
    if (!printPictureFile(job, device, QFile::decodeName(papplJobGetFilename(job))))
        return false;
    papplJobSetImpressionsCompleted(job, 1);
    return true;
}

bool printPictureFile(pappl_job_t *job, pappl_device_t *device, const QString &file)
{
    Outcome<QImage> dots = jobDots(job, file);
    if (dots.failed()) {
        papplJobSetReasons(job, PAPPL_JREASON_DOCUMENT_FORMAT_ERROR, PAPPL_JREASON_NONE);
        return refuseJob(job, dots.failure().message());
    }
    QVector<QByteArray> sendList;
    receiptPlugin().getSendBuffer(dots.value(), sendList, dots.value().height(), dots.value().width());
    dots.value() = QImage();
    return sendToDevice(job, device, sendList);
}

} // namespace velkora
