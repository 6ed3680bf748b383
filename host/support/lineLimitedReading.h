#ifndef VELKORA_HOST_SUPPORT_LINELIMITEDREADING_H
#define VELKORA_HOST_SUPPORT_LINELIMITEDREADING_H

// Input read in pieces of a fixed size, each line held to a length: an input that
// never ends a line (/dev/zero, a stuck producer) ends in an error, not in all of memory.

#include "outcome.h"

#include <QtCore/QByteArray>
#include <QtCore/QIODevice>
#include <QtCore/QString>

namespace velkora {

// All of input, or the failure naming the first line of more than maxLineBytes bytes
// (its line break not counted). A line ends with a line-feed byte, as it does in
// UTF-8 and every other encoding that keeps ASCII's bytes; name is input's name for
// the messages.
Outcome<QByteArray> readWithLineLimit(QIODevice &input, const QString &name, int maxLineBytes);

} // namespace velkora

#endif
