// UniqueFd in the process: a descriptor closed once, by its last owner only.

#include "fileSystem.h"

#include <gtest/gtest.h>

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace {

using velkora::UniqueFd;

bool isOpen(int descriptor)
{
    return ::fcntl(descriptor, F_GETFD) != -1 || errno != EBADF;
}

int pipeEnd(int ends[2])
{
    EXPECT_EQ(::pipe2(ends, O_CLOEXEC), 0);
    ::close(ends[1]);
    return ends[0];
}

TEST(UniqueFd, ClosesItsDescriptorWhenItsLastOwnerGoes)
{
    int ends[2];
    const int descriptor = pipeEnd(ends);
    {
        UniqueFd first(descriptor);
        UniqueFd second;
        second = std::move(first);
        EXPECT_FALSE(first.isValid());
        const UniqueFd third(std::move(second));
        EXPECT_EQ(third.get(), descriptor);
        EXPECT_TRUE(isOpen(descriptor));
    }
    EXPECT_FALSE(isOpen(descriptor));
}

TEST(UniqueFd, ReleaseGivesTheDescriptorUpOpen)
{
    int ends[2];
    const int descriptor = pipeEnd(ends);
    {
        UniqueFd owner(descriptor);
        EXPECT_EQ(owner.release(), descriptor);
    }
    EXPECT_TRUE(isOpen(descriptor));
    ::close(descriptor);
}

} // namespace
