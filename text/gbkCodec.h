#ifndef VELKORA_TEXT_GBKCODEC_H
#define VELKORA_TEXT_GBKCODEC_H

#include "outcome.h"

#include <QtCore/QTextCodec>

namespace velkora {

// The codec the plug-in encodes with: the host shares the toolkit with it.
Outcome<const QTextCodec *> gbkCodec();

} // namespace velkora

#endif
