#ifndef VELKORA_SUPPORT_MESSAGEWORDS_H
#define VELKORA_SUPPORT_MESSAGEWORDS_H

// Words of the one-line messages: a count with its noun in the number it takes, and a
// value from the command line or an input shown so that it stays on one line and
// sends nothing to the terminal.

#include <QtCore/QString>
#include <QtCore/QtGlobal>

namespace velkora {

// "1 byte", "2 bytes", "0 bytes".
QString counted(qint64 count, const char *one, const char *many);

// A sentence of another's (a library's, the toolkit's) without its full stop, to go on
// inside one of ours: "Unable to read response." becomes "Unable to read response".
QString withoutFullStop(const QString &sentence);

// The text with each control character (C0, DEL, C1) written as an escape: \n, \r,
// \t, else \xHH; and the line and paragraph separators as \u{2028}, \u{2029}.
QString escapedControls(const QString &text);

} // namespace velkora

#endif
