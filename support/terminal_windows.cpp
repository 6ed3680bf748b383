#include "terminal.h"

#include <cstdio>

#include <windows.h>

namespace velkora {

// A console has a mode; a file or a pipe has none.
bool standardErrorIsTerminal()
{
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &mode) != 0;
}

namespace {

HANDLE handleOf(ConsoleStream stream)
{
    return GetStdHandle(stream == ConsoleStream::error ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
}

} // namespace

bool isConsole(ConsoleStream stream)
{
    DWORD mode = 0;
    return GetConsoleMode(handleOf(stream), &mode) != 0;
}

bool writeToConsole(ConsoleStream stream, const QString &text)
{
    if (!isConsole(stream))
        return false;
    const HANDLE console = handleOf(stream);
    // What the C runtime holds goes first, so that the lines keep their order.
    std::fflush(stream == ConsoleStream::error ? stderr : stdout);
    // A console takes a few thousand characters a call at most.
    const int mostAtOnce = 4096;
    for (int at = 0; at < text.size(); at += mostAtOnce) {
        DWORD written = 0;
        const int size = qMin(mostAtOnce, text.size() - at);
        if (!WriteConsoleW(console, text.utf16() + at, DWORD(size), &written, nullptr))
            break;
    }
    return true;
}

} // namespace velkora
