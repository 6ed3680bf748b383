#ifndef VELKORA_PRINTERAPP_JOBFILEFILTER_H
#define VELKORA_PRINTERAPP_JOBFILEFILTER_H

// A job file of this printer (application/vnd.velkora9-job), sent as it is once the
// printer's reading of it finds nothing it would not take, as velkora-print send
// checks it.

#include <pappl/pappl.h>

namespace velkora {

extern const char jobFileFormat[];

bool printJobFile(pappl_job_t *job, pappl_pr_options_t *options, pappl_device_t *device);

} // namespace velkora

#endif
