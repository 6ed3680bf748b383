#ifndef VELKORA_HOST_COMMANDS_PICTURECONTENT_H
#define VELKORA_HOST_COMMANDS_PICTURECONTENT_H

// Whether a file holds a picture, told by its content and never by its name: a
// receipt.png that holds lines of text is text.

#include "support/outcome.h"

#include <QtCore/QString>

namespace velkora {

// True when its first bytes are the signature of a format the toolkit reads, and the
// header after it gives a size.
Outcome<bool> holdsPicture(const QString &file);

} // namespace velkora

#endif
