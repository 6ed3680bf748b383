#ifndef VELKORA_SUPPORT_UNIQUEFD_H
#define VELKORA_SUPPORT_UNIQUEFD_H

// A descriptor (a HANDLE on Windows) with one owner, closed when its owner goes: no
// path that leaves early leaks it, and none closes it twice.

#include "nativeHandle.h"

#include <utility>

namespace velkora {

class UniqueFd
{
public:
    UniqueFd() = default;
    explicit UniqueFd(NativeHandle handle) : fd(handle) {}
    ~UniqueFd() { reset(); }
    UniqueFd(UniqueFd &&other) noexcept : fd(other.release()) {}
    UniqueFd &operator=(UniqueFd &&other) noexcept
    {
        if (this != &other)
            reset(other.release());
        return *this;
    }
    UniqueFd(const UniqueFd &) = delete;
    UniqueFd &operator=(const UniqueFd &) = delete;

    NativeHandle get() const { return fd; }
    bool isValid() const { return fd != invalidNativeHandle(); }
    // Gives the handle up without closing it.
    NativeHandle release() { return std::exchange(fd, invalidNativeHandle()); }
    // Closes the one held, then holds handle.
    void reset(NativeHandle handle = invalidNativeHandle())
    {
        if (isValid())
            closeNativeHandle(fd);
        fd = handle;
    }

private:
    // close(), or CloseHandle(): the build takes uniqueFd_posix.cpp or uniqueFd_windows.cpp.
    static void closeNativeHandle(NativeHandle handle);

    NativeHandle fd = invalidNativeHandle();
};

} // namespace velkora

#endif
