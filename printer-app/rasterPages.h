#ifndef VELKORA_PRINTERAPP_RASTERPAGES_H
#define VELKORA_PRINTERAPP_RASTERPAGES_H

// PWG and Apple raster pages, as PAPPL hands them over line by line, collected into
// the plug-in's image and sent a page at a time.

#include <pappl/pappl.h>

namespace velkora {

bool startRasterJob(pappl_job_t *job, pappl_pr_options_t *options, pappl_device_t *device);
bool startRasterPage(pappl_job_t *job, pappl_pr_options_t *options, pappl_device_t *device, unsigned page);
bool writeRasterLine(pappl_job_t *job, pappl_pr_options_t *options, pappl_device_t *device, unsigned y,
                     const unsigned char *line);
bool endRasterPage(pappl_job_t *job, pappl_pr_options_t *options, pappl_device_t *device, unsigned page);
bool endRasterJob(pappl_job_t *job, pappl_pr_options_t *options, pappl_device_t *device);

} // namespace velkora

#endif
