#ifndef VELKORA_TESTS_RASTERCOMMANDS_H
#define VELKORA_TESTS_RASTERCOMMANDS_H

// The printer's raster row command and paper feed, written out here from their
// literal bytes and never taken from the product's constants, so that a wrong
// constant there shows as a failed test.

#include <QtCore/QByteArray>

namespace rasterCommands {

// ESC 'V' 0 72.
inline QByteArray head()
{
    return QByteArray("\x1B\x56\x00\x48", 4);
}

const int dataBytes = 72;
const int commandBytes = 76;
const int lineDots = 576;
const int feedLines = 8;

// The head and data as they are: a cut-short command when data is short.
inline QByteArray command(const QByteArray &data)
{
    return head() + data;
}

// Every data byte the same.
inline QByteArray filled(char fill)
{
    return command(QByteArray(dataBytes, fill));
}

// data at the end of the data area, zero fill in front, as the plug-in sends a row
// narrower than the line.
inline QByteArray ending(const QByteArray &data)
{
    return command(QByteArray(dataBytes - data.size(), '\0') + data);
}

inline QByteArray lineBreak()
{
    return QByteArray("\r\n");
}

// The eight line breaks that end a picture job.
inline QByteArray paperFeed()
{
    return lineBreak().repeated(feedLines);
}

} // namespace rasterCommands

#endif
