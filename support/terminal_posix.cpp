#include "terminal.h"

#include <unistd.h>

namespace velkora {

bool standardErrorIsTerminal()
{
    return ::isatty(STDERR_FILENO) == 1;
}

bool isConsole(ConsoleStream)
{
    return false;
}

bool writeToConsole(ConsoleStream, const QString &)
{
    return false;
}

} // namespace velkora
