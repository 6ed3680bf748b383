#include "terminal.h"

#include <unistd.h>

namespace velkora {

bool standardErrorIsTerminal()
{
    return ::isatty(STDERR_FILENO) == 1;
}

} // namespace velkora
