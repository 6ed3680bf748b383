#ifndef VELKORA_SUPPORT_TERMINAL_H
#define VELKORA_SUPPORT_TERMINAL_H

// Whether a person is likely to watch standard error: a terminal on POSIX, a console on
// Windows; and text written to a Windows console by its characters. The build takes
// terminal_posix.cpp or terminal_windows.cpp.

#include <QtCore/QString>

namespace velkora {

bool standardErrorIsTerminal();

enum class ConsoleStream { output, error };

// A Windows console: never on POSIX.
bool isConsole(ConsoleStream stream);

// Where the stream is a Windows console, writes the text to it by its characters
// (WriteConsoleW) and is true: a console shows bytes in its own code page (437, 936),
// neither the UTF-8 of preview --text nor the ANSI code page of the messages. False on
// POSIX and for a file or a pipe, which take the bytes as they are.
bool writeToConsole(ConsoleStream stream, const QString &text);

} // namespace velkora

#endif
