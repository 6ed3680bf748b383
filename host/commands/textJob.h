#ifndef VELKORA_HOST_COMMANDS_TEXTJOB_H
#define VELKORA_HOST_COMMANDS_TEXTJOB_H

// Text files (or standard input, named "-") printed as one job through the plug-in,
// in bounded memory whatever their size: the text is read once, checked (decoding,
// line lengths) and made block by block through the plug-in's printTextData into a
// temporary file, counted as it goes, and sent from there once it is all made (see
// printThroughPlugin.h).

#include "delivery/chunkBlocks.h"
#include "options.h"
#include "support/outcome.h"
#include "textCommandOptions.h"

#include <rereadableInput.h>
#include <textWarnings.h>

#include <QtCore/QByteArray>
#include <QtCore/QStringList>
#include <QtCore/QVector>

#include <velkora9.h>

#include <memory>

namespace velkora {

struct TextInputOptions
{
    // None stands for standard input.
    QStringList files;
    TextReading reading;
};

// One printed line per input line, its CR LF or LF taken off, made into the line the
// printer is to get (see printerLine.h). Nothing is sent unless all of the text is
// valid (see textLineBlocks.h), and warnings are told before anything is.
Outcome<Done> printTextFiles(const TextInputOptions &text, const PrintOptions &print);

// The inputs' lines a block at a time through printTextData, each block into a send
// list of its own, for a job of which the text is a part. Warnings are told as the
// lines are read; the caller finishes them once its job is read.
Outcome<std::unique_ptr<ChunkBlocks>> textChunkBlocks(const QVector<RereadableInput *> &inputs,
                                                      const TextReading &reading, TextWarnings &warnings,
                                                      Velkora9PrintTextDataFunction printTextData);

} // namespace velkora

#endif
