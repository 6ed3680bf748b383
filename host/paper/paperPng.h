#ifndef VELKORA_HOST_PAPER_PAPERPNG_H
#define VELKORA_HOST_PAPER_PAPERPNG_H

// A drawing of the paper, saved as PNG whole or not at all.

#include "support/outcome.h"

#include <QtGui/QImage>

namespace velkora {

// path "-" is standard output.
Outcome<Done> writePaperPng(const QImage &picture, const QString &path);

} // namespace velkora

#endif
