#ifndef VELKORA_HOST_COMMANDS_TEXTCOMMANDOPTIONS_H
#define VELKORA_HOST_COMMANDS_TEXTCOMMANDOPTIONS_H

// The options that read text files into lines, for every command that prints text.

#include "support/outcome.h"

#include <QtCore/QByteArray>
#include <QtCore/QCommandLineParser>

namespace velkora {

const int defaultMaxLineBytes = 1 << 20;

struct TextReading
{
    QByteArray encoding = "UTF-8";
    int maxLineBytes = defaultMaxLineBytes;
};

// --encoding and --max-line-bytes.
void addTextOptions(QCommandLineParser &parser);
Outcome<TextReading> textReading(const QCommandLineParser &parser);

} // namespace velkora

#endif
