#ifndef VELKORA_PRINTERAPP_DOCUMENTTYPING_H
#define VELKORA_PRINTERAPP_DOCUMENTTYPING_H

// The format of a document sent as application/octet-stream (a raw queue of a
// central CUPS, `submit`), from its first bytes, for what PAPPL does not tell by
// itself (PDF, PNG, JPEG, PWG and Apple raster): UTF-8 text, else this printer's
// own bytes (its commands, or its text: lines that end in CR LF and hold no tab),
// whose reading then refuses what the printer cannot take.

#include <pappl/pappl.h>

#include <cstddef>

namespace velkora {

const char *documentFormatOf(const unsigned char *header, size_t size, void *data);

} // namespace velkora

#endif
