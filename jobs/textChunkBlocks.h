#ifndef VELKORA_JOBS_TEXTCHUNKBLOCKS_H
#define VELKORA_JOBS_TEXTCHUNKBLOCKS_H

// A text's lines made through the plug-in a block at a time, for every host that
// prints text through it: read in pieces, checked (decoding, line lengths) and each
// block of lines made by printTextData into a send list of its own.

#include "chunkBlocks.h"
#include "outcome.h"

#include "rereadableInput.h"
#include "textReading.h"
#include "textWarnings.h"

#include <velkora9.h>

#include <memory>

namespace velkora {

// One printed line per input line, its CR LF or LF taken off, made into the line the
// printer is to get (see printerLine.h). Warnings are told as the lines are read; the
// caller finishes them once its job is read.
Outcome<std::unique_ptr<ChunkBlocks>> textChunkBlocks(const QVector<RereadableInput *> &inputs,
                                                      const TextReading &reading, TextWarnings &warnings,
                                                      Velkora9PrintTextDataFunction printTextData);

} // namespace velkora

#endif
