#ifndef VELKORA_DECODE_PAPERRENDERER_H
#define VELKORA_DECODE_PAPERRENDERER_H

#include "paperItem.h"

#include <QtCore/QString>
#include <QtGui/QImage>
#include <QtGui/QPainter>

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

// The pixel rows an item takes on the paper.
qint64 paperRowsOf(const PaperItem &item, int scale);

// Draws the part of the paper from pixel row bandTop on that fills band, which it
// clears to white first. Items come in the paper's order, each with its first row;
// those outside the band are passed over.
class PaperBandPainter
{
public:
    PaperBandPainter(QImage &band, qint64 bandTop, int scale);
    PaperBandPainter(const PaperBandPainter &) = delete;
    PaperBandPainter &operator=(const PaperBandPainter &) = delete;

    void draw(const PaperItem &item, qint64 itemTop);

private:
    void dotLine(const QByteArray &dots, int top);
    void textLine(const QString &text, int top);
    void gap(const PaperItem &item, int top);
    QPainter &textPainter();

    QImage &image;
    const qint64 bandTop;
    const int scale;
    QPainter painter;
};

// Draws the paper as it leaves the printer, first item at the top: dot lines one dot
// to a pixel, 576 wide; text in 12 x 24 cells; feeds as blank text lines; gaps marked.
// The image is 8-bit grey, set dots black. Text and gaps need a QGuiApplication.
// The whole paper in one picture, for a job known to be short.
PaperPicture drawPaper(const PaperItems &items, const PaperLook &look);

} // namespace velkora

#endif
