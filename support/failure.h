#ifndef VELKORA_SUPPORT_FAILURE_H
#define VELKORA_SUPPORT_FAILURE_H

// Errors travel as values up to main, which prints the sentence and exits with the status.

#include "exitStatus.h"

#include <QtCore/QString>

namespace velkora {

class Failure
{
public:
    Failure(ExitStatus status, const QString &message) : exitStatus(status), text(message) {}

    ExitStatus status() const { return exitStatus; }
    const QString &message() const { return text; }
    // The same failure, its sentence led by what it is about: "where: message".
    Failure about(const QString &where) const { return Failure(exitStatus, where + QStringLiteral(": ") + text); }

private:
    ExitStatus exitStatus;
    QString text;
};

} // namespace velkora

#endif
