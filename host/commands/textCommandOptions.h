#ifndef VELKORA_HOST_COMMANDS_TEXTCOMMANDOPTIONS_H
#define VELKORA_HOST_COMMANDS_TEXTCOMMANDOPTIONS_H

// The options that read text files into lines, for every command that prints text.

#include "support/outcome.h"

#include <QtCore/QByteArray>
#include <QtCore/QCommandLineParser>
#include <QtCore/QString>

namespace velkora {

const int defaultMaxLineBytes = 1 << 20;
const int defaultTabColumns = 8;
const int mostTabColumns = 64;

struct TextReading
{
    QByteArray encoding = "UTF-8";
    int maxLineBytes = defaultMaxLineBytes;
    // A character GBK has no form for stops the job, in place of a warning.
    bool strict = false;
    // Printed in place of a character GBK has no form for: one that it has.
    QString standIn = QStringLiteral("?");
    // Tab stops, every so many columns.
    int tabColumns = defaultTabColumns;
    // Control bytes go to the printer as they are, tabs among them.
    bool raw = false;
};

class OptionReader;

// --encoding, --max-line-bytes, --strict, --replace, --tab and --raw.
void addTextOptions(QCommandLineParser &parser);
void readTextReading(OptionReader &reader, TextReading &reading);

} // namespace velkora

#endif
