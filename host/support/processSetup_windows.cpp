#include "processSetup.h"

#include <windows.h>

namespace velkora {

void setUpProcess()
{
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
}

} // namespace velkora
