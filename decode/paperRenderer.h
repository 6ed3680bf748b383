#ifndef VELKORA_DECODE_PAPERRENDERER_H
#define VELKORA_DECODE_PAPERRENDERER_H

#include "paperItem.h"

#include <QtCore/QString>
#include <QtGui/QImage>

namespace velkora {

struct PaperLook
{
    int scale = 1;       // pixels per dot, each way
    bool turned = false; // turned by 180 degrees, as a reader holds the strip
};

// The picture, or an empty one and the sentence that says why there is none.
struct PaperPicture
{
    QImage image;
    QString error;
};

// Draws the paper as it leaves the printer, first item at the top: dot lines one dot
// to a pixel, 576 wide; text in 12 x 24 cells; feeds as blank text lines; gaps marked.
// The image is 8-bit grey, set dots black. Text and gaps need a QGuiApplication.
PaperPicture drawPaper(const PaperItems &items, const PaperLook &look);

} // namespace velkora

#endif
