// When memory runs out while the raster job reads the picture, the exception reaches the
// host and the host's send list is as it was. Each case runs in a child process whose
// address space is bounded a little above what it already uses; the child starts afresh,
// so no memory freed by earlier tests lies ready in its heap.

#include "pluginModule.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <new>
#include <string>

namespace {

// What the process has mapped now, in bytes.
rlim_t mappedBytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.compare(0, 7, "VmSize:") == 0)
            return rlim_t(std::atol(line.c_str() + 7)) * 1024;
    }
    return 0;
}

struct Case
{
    const char *name;
    int pictureRows;
    int rows;
    // A copy the host keeps, so the job's writable access must copy the pixels.
    bool shared;
    // Room left in the address space for the job, or 0 for no bound.
    rlim_t headroom;
};

// Runs in the child: 0 when the job raised and the list kept its elements.
int jobLeavesTheListAsItWas(const PluginModule &module, const Case &c)
{
    QImage picture(576, c.pictureRows, QImage::Format_Mono);
    std::memset(picture.bits(), 0x5A, size_t(picture.bytesPerLine()) * size_t(c.pictureRows));
    const QImage copy = c.shared ? picture : QImage();
    const QVector<QByteArray> earlier = {QByteArray("earlier"), QByteArray("\r\n")};
    QVector<QByteArray> sendList = earlier;
    if (c.headroom > 0) {
        const rlimit limit = {mappedBytes() + c.headroom, RLIM_INFINITY};
        if (setrlimit(RLIMIT_AS, &limit) != 0)
            return 3;
    }
    try {
        module.getSendBuffer(picture, sendList, c.rows, 576);
    } catch (const std::bad_alloc &) {
        return sendList == earlier ? 0 : 2;
    }
    return 1;
}

TEST(RasterJobOutOfMemory, SendListUnchanged)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer's shadow memory does not fit a bounded address space";
#endif
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    PluginModule module;
    ASSERT_TRUE(module.isLoaded()) << module.error();
    const rlim_t mebibyte = 1024 * 1024;
    const Case cases[] = {
        {"bitmap larger than one byte array", 8, INT_MAX / 72 + 1, false, 0},
        // 400,000 commands take some 48 MiB.
        {"memory runs out among the commands", 400000, 400000, false, 16 * mebibyte},
        // The 28 MiB of pixels cannot be copied away from the host's other image.
        {"memory runs out as the pixels are detached", 400000, 1, true, 16 * mebibyte},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // 1: no exception; 2: the list changed; 3: no bound could be set.
        EXPECT_EXIT(std::exit(jobLeavesTheListAsItWas(module, c)), ::testing::ExitedWithCode(0), "");
    }
}

} // namespace
