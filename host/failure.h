#ifndef VELKORA_HOST_FAILURE_H
#define VELKORA_HOST_FAILURE_H

// Errors travel as values up to main, which prints the sentence and exits with the status.

#include <QtCore/QString>

#include <utility>

namespace velkora {

enum class ExitStatus {
    success = 0,
    usage = 2,
    input = 3,
    plugin = 4,
    transport = 5,
    output = 6,
    memory = 8,
};

class Failure
{
public:
    Failure() = default;
    Failure(ExitStatus status, const QString &message) : exitStatus(status), text(message) {}

    explicit operator bool() const { return exitStatus != ExitStatus::success; }
    ExitStatus status() const { return exitStatus; }
    const QString &message() const { return text; }

private:
    ExitStatus exitStatus = ExitStatus::success;
    QString text;
};

// A value, or the failure that stands in its place.
template <typename T>
class Outcome
{
public:
    Outcome(T value) : result(std::move(value)) {}
    Outcome(const Failure &failure) : why(failure) {}

    bool failed() const { return bool(why); }
    const Failure &failure() const { return why; }
    T &value() { return result; }
    const T &value() const { return result; }

private:
    T result{};
    Failure why;
};

} // namespace velkora

#endif
