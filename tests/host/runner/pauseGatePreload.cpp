// Preloaded into velkora-print by the fault tests. Each pause the host sleeps between
// two connection attempts first writes one byte to the FIFO VELKORA_GATE_DIR/pause and
// waits for one byte on VELKORA_GATE_DIR/go, so the test readies the printer for the
// next attempt without guessing at times. (serve's drawings pause through a gate of
// the program's own, VELKORA_PAUSE_GATE.)

#include <dlfcn.h>
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

namespace {

using SleepFunction = int (*)(const timespec *, timespec *);

void passGate(const char *dir)
{
    const int pause = open((std::string(dir) + "/pause").c_str(), O_WRONLY | O_CLOEXEC);
    const int go = open((std::string(dir) + "/go").c_str(), O_RDONLY | O_CLOEXEC);
    const char byte = 1;
    char answer = 0;
    if (pause >= 0 && go >= 0 && write(pause, &byte, 1) == 1)
        while (read(go, &answer, 1) < 0 && errno == EINTR) {
        }
    if (pause >= 0)
        close(pause);
    if (go >= 0)
        close(go);
}

} // namespace

extern "C" int nanosleep(const timespec *duration, timespec *remaining)
{
    static const auto realSleep = reinterpret_cast<SleepFunction>(dlsym(RTLD_NEXT, "nanosleep"));
    if (const char *dir = std::getenv("VELKORA_GATE_DIR"))
        passGate(dir);
    return realSleep(duration, remaining);
}
