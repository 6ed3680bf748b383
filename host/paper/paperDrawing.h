#ifndef VELKORA_HOST_PAPER_PAPERDRAWING_H
#define VELKORA_HOST_PAPER_PAPERDRAWING_H

// The paper a job gives, drawn by the printer's reading of it: the one place where
// the reader's word that a job cannot be drawn becomes the host's failure.

#include "support/outcome.h"

#include <paperItem.h>
#include <paperRenderer.h>

#include <QtGui/QImage>

namespace velkora {

Outcome<QImage> drawnPaper(const PaperItems &items, const PaperLook &look);

} // namespace velkora

#endif
