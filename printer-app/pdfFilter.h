#ifndef VELKORA_PRINTERAPP_PDFFILTER_H
#define VELKORA_PRINTERAPP_PDFFILTER_H

// PDF jobs: poppler's pdftoppm draws each page at the printer's 203 dpi in grey, in a
// process of its own held to a time and a memory limit, and each page then goes the way
// of a PNG job (see pictureFilter.h).

#include <pappl/pappl.h>

namespace velkora {

extern const char pdfRenderer[];

bool filterPdf(pappl_job_t *job, pappl_device_t *device, void *data);

} // namespace velkora

#endif
