#include "processSetup.h"

#include <cstdio>

#include <fcntl.h>
#include <io.h>
#include <windows.h>

namespace velkora {

void setUpProcess()
{
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
    // A job or a drawing on standard output, a job on standard input, goes byte for byte:
    // the C runtime's text mode would add a CR before each LF, or take it away.
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
}

} // namespace velkora
