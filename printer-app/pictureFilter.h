#ifndef VELKORA_PRINTERAPP_PICTUREFILTER_H
#define VELKORA_PRINTERAPP_PICTUREFILTER_H

// PNG and JPEG jobs through the host's own picture path, as velkora-print image
// --center prints them: a PNG read, scaled and dithered a few rows at a time.

#include <pappl/pappl.h>

#include <QtCore/QString>

namespace velkora {

// print-scaling auto (the default) and auto-fit: a wider picture scaled down to the
// line; fit and fill: scaled up or down to it, as --fit does; none: one pixel a dot,
// a wider picture's middle 576 dots.
bool filterPicture(pappl_job_t *job, pappl_device_t *device, void *data);

// One picture file printed so, as one page of the job.
bool printPictureFile(pappl_job_t *job, pappl_device_t *device, const QString &file);

} // namespace velkora

#endif
