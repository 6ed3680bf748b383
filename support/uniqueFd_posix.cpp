#include "uniqueFd.h"

#include <unistd.h>

namespace velkora {

// Not tried again on EINTR: on Linux the descriptor is gone whatever close() says.
void UniqueFd::closeNativeHandle(NativeHandle handle)
{
    ::close(handle);
}

} // namespace velkora
