#include "filterUnderWay.h"

#include <QtCore/QElapsedTimer>

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

// A bound for a filter that hangs, not a measure of speed.
const int hungMs = 120000;
const int pollMs = 20;

void closeFd(int &fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

} // namespace

FilterUnderWay::FilterUnderWay(const QString &filter)
{
    // A filter that is gone makes a write to its input fail, not end the test.
    std::signal(SIGPIPE, SIG_IGN);
    int in[2], out[2], err[2];
    if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0)
        return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
    const QByteArray program = filter.toLocal8Bit();
    char *arguments[] = {const_cast<char *>(program.constData()),
                         const_cast<char *>("7"),
                         const_cast<char *>("cashier"),
                         const_cast<char *>("receipt"),
                         const_cast<char *>("1"),
                         const_cast<char *>(""),
                         nullptr};
    if (posix_spawn(&pid, program.constData(), &actions, nullptr, arguments, environ) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(out[1]);
    ::close(err[1]);
    input = in[1];
    output = out[0];
    error = err[0];
}

FilterUnderWay::~FilterUnderWay()
{
    if (pid > 0) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }
    closeFd(input);
    closeFd(output);
    closeFd(error);
}

bool FilterUnderWay::writeInput(const QByteArray &bytes)
{
    const char *next = bytes.constData();
    ssize_t left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(input, next, size_t(left));
        if (written <= 0)
            return false;
        next += written;
        left -= written;
    }
    return true;
}

void FilterUnderWay::closeInput()
{
    closeFd(input);
}

void FilterUnderWay::readErrors(int timeoutMs)
{
    pollfd ready = {error, POLLIN, 0};
    if (error < 0 || ::poll(&ready, 1, timeoutMs) <= 0)
        return;
    char buffer[4096];
    const ssize_t count = ::read(error, buffer, sizeof buffer);
    if (count > 0)
        errorText += QString::fromLocal8Bit(buffer, int(count));
    else
        closeFd(error);
}

bool FilterUnderWay::waitForError(const QString &text)
{
    QElapsedTimer waited;
    waited.start();
    while (!errorText.contains(text)) {
        if (error < 0 || waited.elapsed() > hungMs)
            return false;
        readErrors(pollMs);
    }
    return true;
}

bool FilterUnderWay::waitForFullOutput()
{
    const int capacity = ::fcntl(output, F_GETPIPE_SZ);
    QElapsedTimer waited;
    waited.start();
    int held = 0;
    while (capacity > 0 && ::ioctl(output, FIONREAD, &held) == 0 && held < capacity) {
        if (waited.elapsed() > hungMs)
            return false;
        readErrors(pollMs);
    }
    return capacity > 0 && held == capacity;
}

void FilterUnderWay::signal(int number)
{
    ::kill(pid, number);
}

int FilterUnderWay::finish(QByteArray &bytes)
{
    closeInput();
    pollfd ends[2] = {{output, POLLIN, 0}, {error, POLLIN, 0}};
    QElapsedTimer waited;
    waited.start();
    while ((output >= 0 || error >= 0) && waited.elapsed() < hungMs) {
        ends[0].fd = output;
        ends[1].fd = error;
        if (::poll(ends, 2, pollMs) <= 0)
            continue;
        if (ends[0].revents) {
            char buffer[65536];
            const ssize_t count = ::read(output, buffer, sizeof buffer);
            if (count > 0)
                bytes.append(buffer, int(count));
            else
                closeFd(output);
        }
        if (ends[1].revents)
            readErrors(0);
    }
    int status = 0;
    if (output >= 0 || error >= 0)
        ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    pid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
