#include "terminal.h"

#include <windows.h>

namespace velkora {

// A console has a mode; a file or a pipe has none.
bool standardErrorIsTerminal()
{
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &mode) != 0;
}

} // namespace velkora
