#ifndef VELKORA_HOST_COMMANDS_PICTURECONTENT_H
#define VELKORA_HOST_COMMANDS_PICTURECONTENT_H

// Whether a file holds a picture, told by its content and never by its name: a
// receipt.png that holds lines of text is text.

#include "support/outcome.h"

#include <QtCore/QString>

namespace velkora {

// True when it begins with the signature of a PNG, a GIF or a JPEG, whatever follows;
// or with the shorter signature of another format the toolkit reads ("BM", "P1"), and
// the header after it gives a size.
// name is what messages call it.
Outcome<bool> holdsPicture(const QString &file, const QString &name);

} // namespace velkora

#endif
