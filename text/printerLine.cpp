/*
 * Turns one input line into the text handed to the plug-in, or into a failure. made first asks
 * unchanged whether the line can go as it is; if not, it walks the line one code point at a time
 * and sorts each into control byte, character with a GBK form, or character without one. A
 * LineLayout, new for each line, keeps the columns placed so far, which tab expansion depends on.
 */
#include "printerLine.h"

#include "lineLengthCheck.h"
#include "messageWords.h"

#include "gbkBytes.h"
#include "lineLayout.h"

#include <QtCore/QByteArray>

namespace velkora {

Outcome<const QTextCodec *> checkedGbkCodec()
{
    if (const QTextCodec *codec = gbkCodec())
        return codec;
    return Failure(ExitStatus::Plugin, QStringLiteral("the toolkit has no GBK codec, which the plug-in encodes with"));
}

namespace {

const ushort tab = 0x09;
const ushort nul = 0x00;
const ushort del = 0x7F;

// The names of the C0 control bytes, by value, for the messages.
const char *const controlNames[] = {"NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL", "BS",  "HT",  "LF",
                                    "VT",  "FF",  "CR",  "SO",  "SI",  "DLE", "DC1", "DC2", "DC3", "DC4", "NAK",
                                    "SYN", "ETB", "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US"};

bool isControl(uint codePoint)
{
    return codePoint < 0x20 || codePoint == del;
}

QString controlName(uint codePoint)
{
    // Takes only code points that isControl accepts: 0x1B gives "ESC", while any other value from
    // 0x20 up would index past the table's 32 names.
    return QString::fromLatin1(codePoint == del ? "DEL" : controlNames[codePoint]);
}

// One code point from at; a surrogate without its other half stands alone.
QStringView characterAt(const QString &line, int at)
{
    // The test of at + 1 keeps a high surrogate at the very end of the line from reading past it.
    const bool pair = at + 1 < line.size() && line.at(at).isHighSurrogate() && line.at(at + 1).isLowSurrogate();
    return QStringView(line).mid(at, pair ? 2 : 1);
}

uint codePointOf(QStringView character)
{
    // Two units are taken for a pair without a check, as characterAt makes them: D83D DE00 gives
    // U+1F600.
    return character.size() == 2 ? QChar::surrogateToUcs4(character.at(0), character.at(1)) : character.at(0).unicode();
}

// The character itself in quotes where a terminal can show it, and always its number.
QString described(QStringView character)
{
    const uint codePoint = codePointOf(character);
    const QString number = QStringLiteral("U+%1").arg(codePoint, 4, 16, QLatin1Char('0')).toUpper();
    // A combining mark would join the quote before it, so it is told by its number alone.
    if (!QChar::isPrint(codePoint) || QChar::isMark(codePoint))
        return number;
    return QStringLiteral("\"%1\" (%2)").arg(character.toString(), number);
}

QString where(const QString &input, qint64 number)
{
    return QStringLiteral("%1, line %2").arg(input).arg(number);
}

} // namespace

// standInColumns is computed from reading and columnsOf, so those two members must stay declared
// before it.
PrinterLine::PrinterLine(const TextReading &textReading, const QTextCodec &gbkCodec, TextWarnings *textWarnings)
    : reading(textReading)
    , columnsOf(gbkCodec)
    , warnings(textWarnings)
    , standInColumns(columnsOf.of(reading.standIn))
{
}

Outcome<QString> PrinterLine::made(const QString &line, const QString &input, qint64 number)
{
    if (unchanged(line))
        return line;
    QString made;
    made.reserve(line.size());
    LineLayout layout;
    bool toldNul = false;
    for (int at = 0; at < line.size();) {
        const QStringView character = characterAt(line, at);
        at += int(character.size());
        const uint codePoint = codePointOf(character);
        if (isControl(codePoint)) {
            if (codePoint == tab && !reading.raw) {
                // The number of spaces depends on the columns placed before, so text added without
                // a matching place would shift the later tab stops.
                const int spaces = layout.spacesToNextStop(reading.tabColumns);
                made += QString(spaces, QLatin1Char(' '));
                layout.place(spaces);
                // A line of tabs grows up to 48 times: held to the same limit, it stays in bounds.
                if (made.size() > reading.maxLineBytes)
                    return Failure(ExitStatus::Input, QLatin1String(maxLineBytesSetting),
                                   {QStringLiteral("%1: longer than %2 once its tabs are expanded; ")
                                        .arg(where(input, number))
                                        .arg(counted(reading.maxLineBytes, "character", "characters")),
                                    QStringLiteral(" sets the limit")});
                continue;
            }
            if (!reading.raw) {
                const QString nulNote = codePoint == nul
                                            ? QStringLiteral(", where the plug-in would cut the line")
                                            : QStringLiteral(", which the printer would take as a command");
                return Failure(ExitStatus::Input,
                               QStringLiteral("%1: control byte 0x%2 (%3)%4; --raw sends control bytes as they are")
                                   .arg(where(input, number))
                                   .arg(QString::number(codePoint, 16).rightJustified(2, QLatin1Char('0')).toUpper())
                                   .arg(controlName(codePoint), nulNote));
            }
            // One warning a line is enough, however many NULs it holds; the walk goes on and keeps
            // what follows the first.
            if (codePoint == nul && !toldNul && warnings) {
                warnings->warn(
                    QStringLiteral("%1: NUL byte; the plug-in cuts the line there").arg(where(input, number)));
                toldNul = true;
            }
            // Raw control bytes are not placed in layout: its columns matter only to tab
            // expansion, which --raw turns off.
            made += character;
            continue;
        }
        // Zero columns stands for a character without a GBK form; unchanged relies on the same
        // answer.
        const int columns = columnsOf.of(character);
        if (columns > 0) {
            made += character;
            layout.place(columns);
            continue;
        }
        if (reading.strict)
            return Failure(ExitStatus::Input,
                           QStringLiteral("%1: %2 has no GBK form; without --strict it prints as \"%3\"")
                               .arg(where(input, number), described(character), reading.standIn));
        if (warnings)
            warnings->warn(QStringLiteral("%1: %2 has no GBK form; printed as \"%3\"")
                               .arg(where(input, number), described(character), reading.standIn));
        made += reading.standIn;
        layout.place(standInColumns);
    }
    return made;
}

// Most lines hold no tab or other control byte and only characters GBK has: they go
// as they are, and are not copied.
bool PrinterLine::unchanged(const QString &line)
{
    for (const QChar &character : line) {
        const ushort unit = character.unicode();
        // Printable ASCII passes without asking columnsOf.
        if (unit >= 0x20 && unit < del)
            continue;
        // Control bytes are refused with --raw too: made keeps them then, but has to see a NUL to
        // warn of it.
        if (isControl(unit) || columnsOf.of(QStringView(&character, 1)) == 0)
            return false;
    }
    return true;
}

} // namespace velkora
