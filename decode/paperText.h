#ifndef VELKORA_DECODE_PAPERTEXT_H
#define VELKORA_DECODE_PAPERTEXT_H

#include "paperItem.h"

#include <QtCore/QString>

namespace velkora {

// The paper's text: one line for each text line and each feed, each ended by "\n".
// Dot lines and gaps have no text.
QString paperText(const PaperItems &items);

// One item's part of that text.
QString paperTextOf(const PaperItem &item);

} // namespace velkora

#endif
