#include "textCommandOptions.h"

#include "options.h"
#include "gbkCodec.h"

#include <gbkCells.h>

namespace velkora {

namespace {

// One character, not a control byte, that GBK has a form for.
Outcome<QString> standIn(const QCommandLineParser &parser)
{
    const QString name = QStringLiteral("replace");
    const QString value = parser.value(name);
    const Outcome<const QTextCodec *> gbk = gbkCodec();
    if (gbk.failed())
        return gbk.failure();
    const bool oneCharacter = value.size() == 1
                              || (value.size() == 2 && value.at(0).isHighSurrogate() && value.at(1).isLowSurrogate());
    if (!oneCharacter || value.at(0).unicode() < 0x20 || value.at(0).unicode() == 0x7F)
        return badValue(name, value, QStringLiteral("give one printable character"));
    if (printer::GbkCells(*gbk.value()).of(value) == 0)
        return badValue(name, value, QStringLiteral("GBK has no form for it either; give one it has"));
    return value;
}

} // namespace

void addTextOptions(QCommandLineParser &parser)
{
    parser.addOption({QStringLiteral("encoding"), QStringLiteral("The encoding of the input (default: UTF-8)."),
                      QStringLiteral("NAME"), QStringLiteral("UTF-8")});
    parser.addOption({QStringLiteral("max-line-bytes"),
                      QStringLiteral("The longest input line, in bytes; a longer one is refused (default: %1).")
                          .arg(defaultMaxLineBytes),
                      QStringLiteral("BYTES"), QString::number(defaultMaxLineBytes)});
    parser.addOption({QStringLiteral("strict"),
                      QStringLiteral("Refuse a character GBK has no form for (the yen sign, an emoji), in place of "
                                     "printing a stand-in with a warning.")});
    parser.addOption({QStringLiteral("replace"),
                      QStringLiteral("The character printed in place of one GBK has no form for (default: ?)."),
                      QStringLiteral("C"), QStringLiteral("?")});
    parser.addOption({QStringLiteral("tab"),
                      QStringLiteral("Tab stops every N columns, 1 to %1; a character of two GBK bytes takes two "
                                     "(default: %2).")
                          .arg(mostTabColumns)
                          .arg(defaultTabColumns),
                      QStringLiteral("N"), QString::number(defaultTabColumns)});
    parser.addOption({QStringLiteral("raw"),
                      QStringLiteral("Send control bytes (ESC, NUL...) as they are, for the printer to take as "
                                     "commands, and tabs as tabs; without it a control byte is refused and a tab "
                                     "expanded.")});
}

Outcome<TextReading> textReading(const QCommandLineParser &parser)
{
    TextReading reading;
    reading.encoding = parser.value(QStringLiteral("encoding")).toLatin1();
    const Outcome<int> maxLineBytes = integerOption(parser, QStringLiteral("max-line-bytes"), 1, 1 << 28);
    if (maxLineBytes.failed())
        return maxLineBytes.failure();
    reading.maxLineBytes = maxLineBytes.value();
    reading.strict = parser.isSet(QStringLiteral("strict"));
    const Outcome<QString> replacement = standIn(parser);
    if (replacement.failed())
        return replacement.failure();
    reading.standIn = replacement.value();
    const Outcome<int> tabColumns = integerOption(parser, QStringLiteral("tab"), 1, mostTabColumns);
    if (tabColumns.failed())
        return tabColumns.failure();
    reading.tabColumns = tabColumns.value();
    reading.raw = parser.isSet(QStringLiteral("raw"));
    return reading;
}

} // namespace velkora
