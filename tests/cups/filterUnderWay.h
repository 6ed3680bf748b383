#ifndef VELKORA_TESTS_CUPS_FILTERUNDERWAY_H
#define VELKORA_TESTS_CUPS_FILTERUNDERWAY_H

// The filter on pipes the test holds, as it runs between the previous filter and the
// backend: its input written when the test chooses, its output read only when the
// test asks, so the test can catch it waiting for a page or blocked writing one, and
// send it a signal there.

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <sys/types.h>

class FilterUnderWay
{
public:
    // Starts filter with the arguments CUPS gives and no file.
    explicit FilterUnderWay(const QString &filter);
    ~FilterUnderWay();
    FilterUnderWay(const FilterUnderWay &) = delete;
    FilterUnderWay &operator=(const FilterUnderWay &) = delete;

    bool started() const { return pid > 0; }
    bool writeInput(const QByteArray &bytes);
    void closeInput();
    // Until standard error holds text, or a bound for a hung filter passes.
    bool waitForError(const QString &text);
    // Until the output pipe holds all it can: the filter is blocked writing.
    bool waitForFullOutput();
    void signal(int number);
    // Reads the output to its end and reaps the filter: its exit status, -1 after a crash.
    int finish(QByteArray &output);
    const QString &errors() const { return errorText; }

private:
    void readErrors(int timeoutMs);

    pid_t pid = -1;
    int input = -1;
    int output = -1;
    int error = -1;
    QString errorText;
};

#endif
