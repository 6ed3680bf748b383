/*
 * Turns a picture file into the printer's send list and sends it. jobPicture translates the job's
 * print options into picture options, which both the header check and the printing use, so they
 * judge a file by the same limits. Making the list and sending it are separate steps, so a caller
 * can make lists ahead and send them later.
 */
#include "jobFilters.h"

#include "appLimits.h"
#include "deviceSending.h"
#include "receiptDriver.h"

#include "pictureDots.h"
#include "pictureFile.h"

#include <QtCore/QFile>

namespace velkora {

namespace {

PictureOptions jobPicture(pappl_job_t *job, const QString &file)
{
    PictureOptions picture;
    picture.file = file;
    picture.center = true;
    picture.maxPixels = appLimits().maxPixels;
    // The options are created only to read the scaling, which is copied out before they are
    // deleted.
    pappl_pr_options_t *options = papplJobCreatePrintOptions(job, 1, false);
    const pappl_scaling_t scaling = options->print_scaling;
    papplJobDeletePrintOptions(options);
    // Auto and auto-fit set neither flag, which leaves the choice to the picture path's default.
    picture.crop = scaling == PAPPL_SCALING_NONE;
    picture.fit = scaling == PAPPL_SCALING_FIT || scaling == PAPPL_SCALING_FILL;
    return picture;
}

} // namespace

Outcome<Done> checkPicture(pappl_job_t *job, const QString &file)
{
    PictureFile picture(jobPicture(job, file));
    return picture.open();
}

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
    return sendPicture(job, device, pictureSendList(job, file));
}

Outcome<QVector<QByteArray>> pictureSendList(pappl_job_t *job, const QString &file)
{
    Outcome<QImage> dots = pictureDots(jobPicture(job, file));
    if (dots.failed())
        return dots.failure();
    QVector<QByteArray> sendList;
    // Height goes before width in this call.
    receiptPlugin().getSendBuffer(dots.value(), sendList, dots.value().height(), dots.value().width());
    return sendList;
}

bool sendPicture(pappl_job_t *job, pappl_device_t *device, const Outcome<QVector<QByteArray>> &sendList)
{
    if (sendList.failed()) {
        papplJobSetReasons(job, PAPPL_JREASON_DOCUMENT_FORMAT_ERROR, PAPPL_JREASON_NONE);
        return refuseJob(job, sendList.failure());
    }
    return sendToDevice(job, device, sendList.value());
}

} // namespace velkora
