#ifndef VELKORA_PRINTERAPP_TEXTFILTER_H
#define VELKORA_PRINTERAPP_TEXTFILTER_H

// text/plain jobs, a line a printed line, through printTextData, with the rules
// velkora-print text reads its lines by: UTF-8, tabs to the next stop of eight,
// characters GBK has no form for as "?", control bytes refused.

#include <pappl/pappl.h>

namespace velkora {

bool filterText(pappl_job_t *job, pappl_device_t *device, void *data);

} // namespace velkora

#endif
