#ifndef VELKORA_PRINTERAPP_RECEIPTPLUGIN_H
#define VELKORA_PRINTERAPP_RECEIPTPLUGIN_H

// The velkora-9 module, loaded by name once when the server starts, as every host
// loads it, and shared by the jobs: its entries keep no state between calls.

#include "support/outcome.h"

#include <velkora9.h>

namespace velkora {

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
