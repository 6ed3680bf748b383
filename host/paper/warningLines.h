#ifndef VELKORA_HOST_PAPER_WARNINGLINES_H
#define VELKORA_HOST_PAPER_WARNINGLINES_H

// A job's warnings on standard error: the first few, then how many more there were.
// A job of noise has a warning every few bytes.

#include <jobReader.h>

#include <QtCore/QString>

namespace velkora {

class WarningLines
{
public:
    static constexpr int shown = 10;

    explicit WarningLines(const QString &job) : job(job) {}

    void add(const DecodeWarning &warning);
    // The line that counts those not shown, if any.
    void finish() const;

private:
    const QString job;
    qint64 count = 0;
};

} // namespace velkora

#endif
