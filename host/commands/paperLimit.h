#ifndef VELKORA_HOST_COMMANDS_PAPERLIMIT_H
#define VELKORA_HOST_COMMANDS_PAPERLIMIT_H

// A job held to the paper --max-length allows, before anything of it goes out.

#include "support/outcome.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QVector>

namespace velkora {

// The paper a job of paperDots dot rows takes, as the progress line shows it ("12.5 m"),
// or the input failure that says how long it is and the --max-length that would print it.
Outcome<QString> paperWithinLimit(qint64 paperDots, double maxPaperMetres);
Outcome<QString> paperWithinLimit(const QVector<QByteArray> &sendList, double maxPaperMetres);

} // namespace velkora

#endif
