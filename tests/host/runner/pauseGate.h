#ifndef VELKORA_TESTS_HOST_PAUSEGATE_H
#define VELKORA_TESTS_HOST_PAUSEGATE_H

// The test's end of velkora-print's pause gate (VELKORA_PAUSE_GATE, docs/testing.md).
// While a gate is open, velkora-print runs with it and stops at each pause until the
// test has readied what comes next: each pause between connection attempts, each
// drawing serve starts.

#include <QtCore/QSocketNotifier>
#include <QtCore/QTemporaryDir>

#include <functional>
#include <memory>

class PauseGate
{
public:
    // afterPause(n) runs on this thread's event loop in pause n, from 1, of a run.
    explicit PauseGate(std::function<void(int)> afterPause);
    ~PauseGate();
    PauseGate(const PauseGate &) = delete;
    PauseGate &operator=(const PauseGate &) = delete;

    bool isOpen() const { return notifier != nullptr; }
    int pauses() const { return pauseCount; }

private:
    void letPausesEnd();

    QTemporaryDir dir;
    int pauseFifo = -1;
    int goFifo = -1;
    std::unique_ptr<QSocketNotifier> notifier;
    std::function<void(int)> afterPause;
    int pauseCount = 0;
};

#endif
