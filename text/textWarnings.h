#ifndef VELKORA_TEXT_TEXTWARNINGS_H
#define VELKORA_TEXT_TEXTWARNINGS_H

// Warnings about a job's text on standard error: the first few as they come, the rest
// only counted, so a file full of yen signs does not bury the job's own report.

#include <QtCore/QString>

namespace velkora {

class TextWarnings
{
public:
    static const int shown = 5;

    // Each line begins with linePrefix: the CUPS filter's are "WARNING: " lines.
    explicit TextWarnings(const QString &linePrefix = QString());

    void warn(const QString &message);
    // Once the text is read: how many were not shown, if any were not.
    void finish();

private:
    void writeLine(const QString &line) const;

    QString prefix;
    int count = 0;
};

} // namespace velkora

#endif
