#ifndef VELKORA_TEXT_GBKCODEC_H
#define VELKORA_TEXT_GBKCODEC_H

#include "support/outcome.h"

#include <QtCore/QTextCodec>

namespace velkora {

// The codec the plug-in encodes with (the host shares the toolkit with it), or the
// failure a host reports where the toolkit has none.
Outcome<const QTextCodec *> checkedGbkCodec();

} // namespace velkora

#endif
