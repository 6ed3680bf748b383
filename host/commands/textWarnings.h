#ifndef VELKORA_HOST_COMMANDS_TEXTWARNINGS_H
#define VELKORA_HOST_COMMANDS_TEXTWARNINGS_H

// Warnings about a job's text on standard error: the first few as they come, the rest
// only counted, so a file full of yen signs does not bury the job's own report.

#include <QtCore/QString>

namespace velkora {

class TextWarnings
{
public:
    static const int shown = 5;

    void warn(const QString &message);
    // Once the text is read: how many were not shown, if any were not.
    void finish();

private:
    int count = 0;
};

} // namespace velkora

#endif
