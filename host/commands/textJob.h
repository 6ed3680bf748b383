#ifndef VELKORA_HOST_COMMANDS_TEXTJOB_H
#define VELKORA_HOST_COMMANDS_TEXTJOB_H

// Text files (or standard input, named "-") printed as one job through the plug-in,
// in bounded memory whatever their size: the text is read once, checked (decoding,
// line lengths) and made block by block through the plug-in's printTextData into a
// temporary file, counted as it goes, and sent from there once it is all made (see
// printThroughPlugin.h).

#include "options.h"
#include "outcome.h"

#include <QtCore/QStringList>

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

} // namespace velkora

#endif
