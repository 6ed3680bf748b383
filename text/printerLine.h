#ifndef VELKORA_TEXT_PRINTERLINE_H
#define VELKORA_TEXT_PRINTERLINE_H

// An input line made into the line the plug-in is given, as the printer is to set it.
// The plug-in writes whatever the toolkit's GBK codec gives, a "?" for a character GBK
// has no form for, and its control bytes, which the printer takes for commands; it cuts
// a line at its first zero byte. So the host settles all of that before the plug-in
// sees the line.

#include "outcome.h"
#include "textReading.h"
#include "textWarnings.h"

#include "gbkCells.h"

#include <QtCore/QString>
#include <QtCore/QTextCodec>

namespace velkora {

// The codec the plug-in encodes with, which a printer line is made for (the host shares
// the toolkit with it), or the failure a host reports where the toolkit has none.
Outcome<const QTextCodec *> checkedGbkCodec();

class PrinterLine
{
public:
    // Without warnings, none is told: the text was checked in an earlier reading.
    PrinterLine(const TextReading &reading, const QTextCodec &gbk, TextWarnings *warnings);

    // Tabs expanded to spaces (a line they make longer than --max-line-bytes is a
    // failure) and each character GBK has no form for replaced by the stand-in, each
    // with a warning; --strict makes the first of those a failure. A
    // control byte (C0 but for the tab, and DEL) is a failure; with --raw it goes as it
    // is, tabs too, and a NUL is told, for the plug-in cuts the line there. input and
    // number name the line in the messages.
    Outcome<QString> made(const QString &line, const QString &input, qint64 number);

private:
    bool unchanged(const QString &line);

    TextReading reading;
    GbkCells columnsOf;
    TextWarnings *warnings;
    int standInColumns;
};

} // namespace velkora

#endif
