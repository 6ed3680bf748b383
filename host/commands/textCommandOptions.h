#ifndef VELKORA_HOST_COMMANDS_TEXTCOMMANDOPTIONS_H
#define VELKORA_HOST_COMMANDS_TEXTCOMMANDOPTIONS_H

// The options that read text files into lines, for every command that prints text.

#include "textReading.h"

#include <QtCore/QCommandLineParser>

namespace velkora {

class OptionReader;

// --encoding, --max-line-bytes, --strict, --replace, --tab and --raw.
void addTextOptions(QCommandLineParser &parser);
void readTextReading(OptionReader &reader, TextReading &reading);

} // namespace velkora

#endif
