#ifndef VELKORA_HOST_COMMANDS_TEXTINPUT_H
#define VELKORA_HOST_COMMANDS_TEXTINPUT_H

// Text files (or standard input, named "-") read as the lines of one text job.

#include "support/outcome.h"

#include <QtCore/QByteArray>
#include <QtCore/QStringList>

namespace velkora {

// One printed line per input line, its CR LF or LF taken off. A byte sequence that
// is not valid in the encoding stops the job: a receipt with replacement marks in
// place of prices or names is worse than none. So does a line of more than
// maxLineBytes bytes.
Outcome<QStringList> readTextLines(const QStringList &files, const QByteArray &encoding, int maxLineBytes);

} // namespace velkora

#endif
