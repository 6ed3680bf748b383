#ifndef VELKORA_SUPPORT_NATIVEHANDLE_H
#define VELKORA_SUPPORT_NATIVEHANDLE_H

// What the system's calls take for an open file, a device or a pipe: a descriptor on
// POSIX, a HANDLE on Windows. The one place above the platform's own files that tells
// the two apart, so that the headers of the seams read the same on both.

namespace velkora {

#ifdef _WIN32
using NativeHandle = void *;
// INVALID_HANDLE_VALUE, which is what CreateFile gives for a failure.
inline NativeHandle invalidNativeHandle()
{
    return reinterpret_cast<NativeHandle>(-1);
}
#else
using NativeHandle = int;
constexpr NativeHandle invalidNativeHandle()
{
    return -1;
}
#endif

} // namespace velkora

#endif
