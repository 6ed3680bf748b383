#ifndef VELKORA_TEXT_INPUTENCODING_H
#define VELKORA_TEXT_INPUTENCODING_H

// The encoding a text is read in: one named, the system's own ("ANSI", what Notepad
// saves as such), the one a byte-order mark at the input's start names, and the ones
// likely to be meant when a text is not valid in the one given.

#include "outcome.h"

#include <QtCore/QByteArray>
#include <QtCore/QTextCodec>
#include <QtCore/QVector>

namespace velkora {

// The name, in any case, that stands for the system's own 8-bit character set: the ANSI
// code page on Windows, the locale's character set on POSIX.
extern const char systemEncodingName[];

// The codec of a name the toolkit knows, or of the system's own set; a usage failure
// for a name it does not know.
Outcome<const QTextCodec *> textCodecNamed(const QByteArray &name);

// The longest byte-order mark looked for: UTF-8's.
const int longestByteOrderMark = 3;

// The codec a byte-order mark at the start of bytes names (UTF-8, UTF-16LE, UTF-16BE),
// or nullptr where they begin with none. The codec takes the mark off itself.
const QTextCodec *byteOrderMarkCodec(const char *bytes, qint64 size);

// The encodings a text not valid in failed is likely to be in, to be tried in this
// order: UTF-8 (text in another encoding is seldom valid UTF-8), the system's own set
// (GBK's bytes also make windows-1252 text, and the other way round), GBK, windows-1252.
// failed is not among them, nor twice any one.
QVector<const QTextCodec *> likelyEncodings(const QTextCodec &failed);

} // namespace velkora

#endif
