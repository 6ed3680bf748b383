#ifndef VELKORA_PRINTERAPP_RECEIPTDRIVER_H
#define VELKORA_PRINTERAPP_RECEIPTDRIVER_H

// The one driver, velkora9_80mm: what the printer takes, its roll in IPP's units, and
// the module each kind of job reaches the printer through (receiptDriver.cpp,
// receiptPlugin.cpp).

#include "outcome.h"
#include "paperRoll.h"

#include <pappl/pappl.h>
#include <velkora9.h>

namespace velkora {

extern pappl_pr_driver_t receiptDrivers[1];

bool setUpReceiptDriver(pappl_system_t *system, const char *driverName, const char *deviceUri, const char *deviceId,
                        pappl_pr_driver_data_t *driverData, ipp_t **driverAttrs, void *data);

// The driver for a printer PAPPL finds on USB or the network: none of another make.
const char *receiptDriverFor(const char *deviceInfo, const char *deviceUri, const char *deviceId, void *data);

// The printer's roll (printer/) as IPP gives paper: lengths in hundredths of a
// millimetre, the pitch in whole dots an inch.

const int rollDpi = dotsPerInch;
const int rollWidth = rollWidthMm * 100;
const int rollSideMargin = rollSideMarginMm * 100;
const int rollLeastLength = shortestPageMm * 100;
const int rollMostLength = longestPageMm * 100;
const int rollReceiptLength = receiptPageMm * 100;

// The velkora-9 module, loaded by name once when the server starts, as every host
// loads it, and shared by the jobs: its entries keep no state between calls.

struct ReceiptPlugin
{
    Velkora9PrintTextDataFunction printTextData = nullptr;
    Velkora9GetSendBufferFunction getSendBuffer = nullptr;
};

// From where the loader looks for it: beside the executable, or where an install
// puts it.
Outcome<Done> loadReceiptPlugin();
const ReceiptPlugin &receiptPlugin();

} // namespace velkora

#endif
