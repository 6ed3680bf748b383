#include "uniqueFd.h"

#include <windows.h>

namespace velkora {

void UniqueFd::closeNativeHandle(NativeHandle handle)
{
    CloseHandle(handle);
}

} // namespace velkora
