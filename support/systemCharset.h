#ifndef VELKORA_SUPPORT_SYSTEMCHARSET_H
#define VELKORA_SUPPORT_SYSTEMCHARSET_H

// The system's own 8-bit character set, what a text editor saves as "ANSI": on Windows
// the ANSI code page (GetACP), on POSIX the locale's character set
// (nl_langinfo(CODESET)). The build takes systemCharset_posix.cpp or
// systemCharset_windows.cpp.

#include <QtCore/QByteArray>
#include <QtCore/QList>

namespace velkora {

// The set's names, the usual one first, as a codec may know them: "GBK" and "CP936" for
// code page 936, "windows-1252" and "CP1252" for 1252; the locale's own name on POSIX.
QList<QByteArray> systemCharsetNames();

} // namespace velkora

#endif
