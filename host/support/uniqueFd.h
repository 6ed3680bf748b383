#ifndef VELKORA_HOST_SUPPORT_UNIQUEFD_H
#define VELKORA_HOST_SUPPORT_UNIQUEFD_H

// A descriptor with one owner, closed when its owner goes: no path that leaves early
// leaks it, and none closes it twice.

#include <utility>

#include <unistd.h>

namespace velkora {

class UniqueFd
{
public:
    UniqueFd() = default;
    explicit UniqueFd(int descriptor) : fd(descriptor) {}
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

    int get() const { return fd; }
    bool isValid() const { return fd >= 0; }
    // Gives the descriptor up without closing it.
    int release() { return std::exchange(fd, -1); }
    // Closes the one held, then holds descriptor.
    void reset(int descriptor = -1)
    {
        if (fd >= 0)
            ::close(fd);
        fd = descriptor;
    }

private:
    int fd = -1;
};

} // namespace velkora

#endif
