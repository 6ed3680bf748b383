#ifndef VELKORA_PRINTERAPP_RECEIPTDRIVER_H
#define VELKORA_PRINTERAPP_RECEIPTDRIVER_H

// The one driver, velkora9_80mm: what the printer takes and how each kind of job
// reaches the plug-in.

#include <pappl/pappl.h>

namespace velkora {

extern pappl_pr_driver_t receiptDrivers[1];

bool setUpReceiptDriver(pappl_system_t *system, const char *driverName, const char *deviceUri, const char *deviceId,
                        pappl_pr_driver_data_t *driverData, ipp_t **driverAttrs, void *data);

// The driver for a printer PAPPL finds on USB or the network: none of another make.
const char *receiptDriverFor(const char *deviceInfo, const char *deviceUri, const char *deviceId, void *data);

} // namespace velkora

#endif
