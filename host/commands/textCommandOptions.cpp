#include "textCommandOptions.h"

#include "options.h"

namespace velkora {

void addTextOptions(QCommandLineParser &parser)
{
    parser.addOption({QStringLiteral("encoding"), QStringLiteral("The encoding of the input (default: UTF-8)."),
                      QStringLiteral("NAME"), QStringLiteral("UTF-8")});
    parser.addOption({QStringLiteral("max-line-bytes"),
                      QStringLiteral("The longest input line, in bytes; a longer one is refused (default: %1).")
                          .arg(defaultMaxLineBytes),
                      QStringLiteral("BYTES"), QString::number(defaultMaxLineBytes)});
}

Outcome<TextReading> textReading(const QCommandLineParser &parser)
{
    TextReading reading;
    reading.encoding = parser.value(QStringLiteral("encoding")).toLatin1();
    const Outcome<int> maxLineBytes = integerOption(parser, QStringLiteral("max-line-bytes"), 1, 1 << 28);
    if (maxLineBytes.failed())
        return maxLineBytes.failure();
    reading.maxLineBytes = maxLineBytes.value();
    return reading;
}

} // namespace velkora
