#ifndef VELKORA_DECODE_PAPERRENDERER_H
#define VELKORA_DECODE_PAPERRENDERER_H

#include "paperItem.h"

#include <QtCore/QString>
#include <QtGui/QImage>
#include <QtGui/QPainter>

namespace velkora {

struct PaperLook
{
    int scale = 1; // pixels per dot, each way
    // Every row where it arrives: a picture's run stands as sent, on its head.
    bool asSent = false;
};

// The picture, or an empty one and the sentence that says why there is none.
struct PaperPicture
{
    QImage image;
    QString error;
};

// The pixel rows an item takes on the paper.
qint64 paperRowsOf(const PaperItem &item, int scale);

// A picture on the paper: consecutive raster rows, from the top of the first to the bottom
// of the last. A gap between two of its rows is part of it; text and feeds end it. The
// plug-in sends a picture turned by 180 degrees, its bottom row first and every row
// mirrored, so it is drawn turned back in its place, as the host meant it: the run's last
// row at its top.
struct PictureRun
{
    qint64 top = -1;
    qint64 bottom = -1;

    bool isEmpty() const { return top < 0; }
    bool holds(qint64 row) const { return row >= top && row < bottom; }
    // Where an item of the run, rows tall, stands once the run is turned back.
    qint64 turnedTop(qint64 itemTop, qint64 rows) const { return top + bottom - itemTop - rows; }
};

// Finds the runs among items that come in the paper's order.
class PictureRuns
{
public:
    explicit PictureRuns(int scale);

    // The run that item ends, or an empty one.
    PictureRun follow(const PaperItem &item, qint64 itemTop);
    // The run the job's end ends, or an empty one.
    PictureRun finish();
    // The run under way, its bottom unknown (-1) yet.
    PictureRun open() const;

private:
    const int scale;
    PictureRun run;
};

// A dot line mirrored end to end; any other item as it is.
PaperItem turnedBack(const PaperItem &item);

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
// to a pixel, 576 wide, each picture turned back unless look.asSent; text in 12 x 24
// cells; feeds as blank text lines; gaps marked.
// The image is 8-bit grey, set dots black. Text and gaps need a QGuiApplication.
// The whole paper in one picture, for a job known to be short.
PaperPicture drawPaper(const PaperItems &items, const PaperLook &look);

// The paper's text, as the preview writes it beside the drawing or for it: one line for
// each text line and each feed, each ended by "\n". Dot lines and gaps have no text.
QString paperText(const PaperItems &items);

// One item's part of that text.
QString paperTextOf(const PaperItem &item);

} // namespace velkora

#endif
