#ifndef VELKORA_PRINTERAPP_JOBFILTERS_H
#define VELKORA_PRINTERAPP_JOBFILTERS_H

// The ways a job's document becomes the printer's bytes, one a format the printer
// takes, which the driver (receiptDriver.cpp) registers with PAPPL: documentTyping.cpp,
// textFilter.cpp, pictureFilter.cpp, pdfFilter.cpp, rasterPages.cpp, jobFileFilter.cpp;
// documentCheck.cpp refuses before the answer what they would refuse from the bytes alone.

#include "outcome.h"

#include <pappl/pappl.h>

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QVector>

#include <cstddef>

namespace velkora {

// The format of a document sent as application/octet-stream (a raw queue of a
// central CUPS, `submit`), from its first bytes, for what PAPPL does not tell by
// itself (PDF, PNG, JPEG, PWG and Apple raster): UTF-8 text, else this printer's
// own bytes (its commands, or its text: lines that end in CR LF and hold no tab),
// whose reading then refuses what the printer cannot take.

const char *documentFormatOf(const unsigned char *header, size_t size, void *data);

// text/plain jobs, a line a printed line, through printTextData, with the rules
// velkora-print text reads its lines by: UTF-8, tabs to the next stop of eight,
// characters GBK has no form for as "?", control bytes refused.

bool filterText(pappl_job_t *job, pappl_device_t *device, void *data);

// PNG and JPEG jobs through the host's own picture path, as velkora-print image
// --center prints them: a PNG read, scaled and dithered a few rows at a time.

// print-scaling auto (the default) and auto-fit: a wider picture scaled down to the
// line; fit and fill: scaled up or down to it, as --fit does; none: one pixel a dot,
// a wider picture's middle 576 dots.
bool filterPicture(pappl_job_t *job, pappl_device_t *device, void *data);

// A picture's header held to the limits as its printing holds it, no row decoded.
Outcome<Done> checkPicture(pappl_job_t *job, const QString &file);

// One picture file printed so, as one page of the job: its send list made, then sent (or
// its failure refusing the job).
bool printPictureFile(pappl_job_t *job, pappl_device_t *device, const QString &file);
Outcome<QVector<QByteArray>> pictureSendList(pappl_job_t *job, const QString &file);
bool sendPicture(pappl_job_t *job, pappl_device_t *device, const Outcome<QVector<QByteArray>> &sendList);

// PDF jobs: poppler's pdftoppm draws each page at the printer's 203 dpi in grey, in a
// process of its own held to a time and a memory limit; each page is then printed as its
// picture (printPictureFile above), its send list made while pdftoppm draws the next, and
// sent once pdftoppm has ended well.

extern const char pdfRenderer[];

bool filterPdf(pappl_job_t *job, pappl_device_t *device, void *data);

// PWG and Apple raster pages, as PAPPL hands them over line by line, collected into
// the plug-in's image and sent a page at a time.

bool startRasterJob(pappl_job_t *job, pappl_pr_options_t *options, pappl_device_t *device);
bool startRasterPage(pappl_job_t *job, pappl_pr_options_t *options, pappl_device_t *device, unsigned page);
bool writeRasterLine(pappl_job_t *job, pappl_pr_options_t *options, pappl_device_t *device, unsigned y,
                     const unsigned char *line);
bool endRasterPage(pappl_job_t *job, pappl_pr_options_t *options, pappl_device_t *device, unsigned page);
bool endRasterJob(pappl_job_t *job, pappl_pr_options_t *options, pappl_device_t *device);

// A job file of this printer (application/vnd.velkora9-job), sent as it is once the
// printer's reading of it finds nothing it would not take, as velkora-print send
// checks it.

extern const char jobFileFormat[];

bool printJobFile(pappl_job_t *job, pappl_pr_options_t *options, pappl_device_t *device);

// A job file read as its printing reads it, nothing sent.
Outcome<Done> checkJobFile(const QString &file);

// A spooled document whose bytes already show the printer cannot print it, refused before
// its Print-Job or Send-Document is answered (PAPPL's document check): a job file its
// reading refuses (whatever else comes as application/octet-stream is typed as one), a
// picture whose header is no picture's or over the limits. The answer is
// client-error-document-format-not-supported with the reason: of the refusals of a
// document, the one on which CUPS's ipp backend cancels a refused Print-Job's job instead
// of sending it again and again.
ipp_status_t checkDocument(pappl_job_t *job, const char *filename, char *message, size_t messageSize, void *data);

} // namespace velkora

#endif
