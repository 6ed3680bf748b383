#include "options.h"

#include "printerLine.h"
#include "inputEncoding.h"

#include "gbkCells.h"

namespace velkora {

namespace {

// What the system's own encoding is here, for the help.
QString systemEncodingHelp()
{
    const Outcome<const QTextCodec *> system = textCodecNamed(systemEncodingName);
    return system.failed() ? QStringLiteral("none the toolkit knows")
                           : QStringLiteral("here %1").arg(QString::fromLatin1(system.value()->name()));
}

struct TextOptionSet
{
    QCommandLineOption encoding{
        QStringLiteral("encoding"),
        QStringLiteral("The encoding of the input (default: UTF-8): UTF-8, UTF-16LE, UTF-16BE, GBK, GB18030, Big5, "
                       "Shift_JIS, EUC-KR, windows-1250 to windows-1258, ISO-8859-1 to ISO-8859-16, KOI8-R, or %1, "
                       "this system's own (%2). An input that begins with a byte-order mark is read in the encoding "
                       "the mark names.")
            .arg(QString::fromLatin1(systemEncodingName), systemEncodingHelp()),
        QStringLiteral("NAME"), QStringLiteral("UTF-8")};
    QCommandLineOption maxLineBytes{
        QLatin1String(maxLineBytesSetting),
        QStringLiteral("The longest input line, in bytes; a longer one is refused (default: %1).")
            .arg(defaultMaxLineBytes),
        QStringLiteral("BYTES"), QString::number(defaultMaxLineBytes)};
    QCommandLineOption strict{QStringLiteral("strict"),
                              QStringLiteral("Refuse a character GBK has no form for (the yen sign, an emoji), in "
                                             "place of printing a stand-in with a warning.")};
    QCommandLineOption replace{
        QStringLiteral("replace"),
        QStringLiteral("The character printed in place of one GBK has no form for (default: ?)."), QStringLiteral("C"),
        QStringLiteral("?")};
    QCommandLineOption tab{QStringLiteral("tab"),
                           QStringLiteral("Tab stops every N columns, 1 to %1; a character of two GBK bytes takes "
                                          "two (default: %2).")
                               .arg(mostTabColumns)
                               .arg(defaultTabColumns),
                           QStringLiteral("N"), QString::number(defaultTabColumns)};
    QCommandLineOption raw{QStringLiteral("raw"),
                           QStringLiteral("Send control bytes (ESC, NUL...) as they are, for the printer to take as "
                                          "commands, and tabs as tabs; without it a control byte is refused and a "
                                          "tab expanded.")};
};

const TextOptionSet &textOptionSet()
{
    static const TextOptionSet set;
    return set;
}

// One character, not a control byte, that GBK has a form for.
Outcome<QString> standIn(const QString &value)
{
    const QString name = textOptionSet().replace.names().constLast();
    const Outcome<const QTextCodec *> gbk = checkedGbkCodec();
    if (gbk.failed())
        return gbk.failure();
    const bool oneCharacter = value.size() == 1
                              || (value.size() == 2 && value.at(0).isHighSurrogate() && value.at(1).isLowSurrogate());
    if (!oneCharacter || value.at(0).unicode() < 0x20 || value.at(0).unicode() == 0x7F)
        return badValue(name, value, QStringLiteral("give one printable character"));
    if (GbkCells(*gbk.value()).of(value) == 0)
        return badValue(name, value, QStringLiteral("GBK has no form for it either; give one it has"));
    return value;
}

} // namespace

void addTextOptions(QCommandLineParser &parser)
{
    const TextOptionSet &set = textOptionSet();
    parser.addOptions({set.encoding, set.maxLineBytes, set.strict, set.replace, set.tab, set.raw});
}

void readTextReading(OptionReader &reader, TextReading &reading)
{
    const TextOptionSet &set = textOptionSet();
    reading.encoding = reader.value(set.encoding).toLatin1();
    reading.encodingOption = QStringLiteral("--%1").arg(set.encoding.names().constFirst());
    reader.integer(reading.maxLineBytes, set.maxLineBytes, 1, mostMaxLineBytes);
    reading.strict = reader.isSet(set.strict);
    reader.read(reading.standIn, [&] { return standIn(reader.value(set.replace)); });
    reader.integer(reading.tabColumns, set.tab, 1, mostTabColumns);
    reading.raw = reader.isSet(set.raw);
}

} // namespace velkora
