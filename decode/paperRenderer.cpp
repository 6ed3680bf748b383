#include "paperRenderer.h"

#include "textCells.h"

#include <QtGui/QFont>
#include <QtGui/QPainter>

#include <algorithm>
#include <climits>

namespace velkora {

namespace {

const QString textFontFamily = QStringLiteral("WenQuanYi Micro Hei");
const int glyphPixels = 20;
const int gapLabelPixels = 12;

// A character GBK writes as one byte is half the width of one it writes as two.
int cellsOf(uint codePoint)
{
    return codePoint < 0x80 ? 1 : 2;
}

// Places each character in its cells, left to right; the printer starts a new line when
// a character does not fit on this one. Returns the number of lines.
template <typename Place>
int layOutText(const QString &text, Place place)
{
    int row = 0;
    int column = 0;
    for (uint codePoint : text.toUcs4()) {
        const int cells = cellsOf(codePoint);
        if (column + cells > printer::cellsPerLine) {
            ++row;
            column = 0;
        }
        place(codePoint, row, column, cells);
        column += cells;
    }
    return row + 1;
}

int textRowsOf(const QString &text)
{
    return layOutText(text, [](uint, int, int, int) {});
}

qint64 heightInDots(const PaperItems &items)
{
    qint64 height = 0;
    for (const PaperItem &item : items) {
        if (item.kind == PaperItem::DotLine)
            height += 1;
        else if (item.kind == PaperItem::TextLine)
            height += qint64(textRowsOf(item.text)) * printer::cellHeight;
        else
            height += printer::cellHeight;
    }
    return height;
}

class PaperPainter
{
public:
    PaperPainter(QImage &image, int scale) : image(image), scale(scale) {}

    int dotLine(const QByteArray &dots, int top)
    {
        const uchar *bits = reinterpret_cast<const uchar *>(dots.constData());
        const int present = qMin(dots.size() * 8, dotsPerLine);
        for (int y = top; y < top + scale; ++y) {
            uchar *pixels = image.scanLine(y);
            for (int x = 0; x < present; ++x) {
                if (bits[x >> 3] & (0x80 >> (x & 7)))
                    std::fill(pixels + x * scale, pixels + (x + 1) * scale, uchar(0));
            }
        }
        return top + scale;
    }

    int textLine(const QString &text, int top)
    {
        QPainter &painter = textPainter();
        const int cellWidth = printer::cellWidth * scale;
        const int cellHeight = printer::cellHeight * scale;
        const int rows = layOutText(text, [&](uint codePoint, int row, int column, int cells) {
            painter.drawText(QRect(column * cellWidth, top + row * cellHeight, cells * cellWidth, cellHeight),
                             Qt::AlignCenter, QString::fromUcs4(&codePoint, 1));
        });
        return top + rows * cellHeight;
    }

    int gap(const PaperItem &item, int top)
    {
        QPainter &painter = textPainter();
        const QRect band(0, top, image.width(), printer::cellHeight * scale);
        painter.fillRect(band, QBrush(Qt::darkGray, Qt::BDiagPattern));
        QFont label = painter.font();
        label.setPixelSize(gapLabelPixels * scale);
        painter.save();
        painter.setFont(label);
        const QString caption = QStringLiteral(" offset %1: %2 ").arg(QString::number(item.offset), item.text);
        QRect box = painter.boundingRect(band, Qt::AlignLeft | Qt::AlignVCenter, caption);
        box.moveLeft(printer::cellWidth * scale);
        painter.fillRect(box, Qt::white);
        painter.drawText(box, Qt::AlignCenter, caption);
        painter.restore();
        return band.bottom() + 1;
    }

private:
    QPainter &textPainter()
    {
        if (!painter.isActive()) {
            painter.begin(&image);
            QFont font(textFontFamily);
            font.setPixelSize(glyphPixels * scale);
            painter.setFont(font);
            painter.setPen(Qt::black);
        }
        return painter;
    }

    QImage &image;
    const int scale;
    QPainter painter;
};

} // namespace

PaperPicture drawPaper(const PaperItems &items, const PaperLook &look)
{
    PaperPicture picture;
    const int scale = qMax(look.scale, 1);
    const qint64 width = qint64(dotsPerLine) * scale;
    const qint64 height = heightInDots(items) * scale;
    // The toolkit keeps an image in one block that an int can count.
    if (height > 0 && (height > INT_MAX / width)) {
        picture.error = QStringLiteral("the paper, %1 x %2 pixels, is too long for one picture").arg(width).arg(height);
        return picture;
    }
    QImage image(int(width), int(qMax<qint64>(height, 1)), QImage::Format_Grayscale8);
    if (image.isNull()) {
        picture.error = QStringLiteral("there is not enough memory to draw the paper, %1 x %2 pixels").arg(width).arg(height);
        return picture;
    }
    image.fill(255);
    {
        PaperPainter painter(image, scale);
        int top = 0;
        for (const PaperItem &item : items) {
            switch (item.kind) {
            case PaperItem::DotLine:
                top = painter.dotLine(item.dots, top);
                break;
            case PaperItem::TextLine:
                top = painter.textLine(item.text, top);
                break;
            case PaperItem::Feed:
                top += printer::cellHeight * scale;
                break;
            case PaperItem::Gap:
                top = painter.gap(item, top);
                break;
            }
        }
    }
    if (look.turned) {
        // Rows have no padding (576 x scale is a multiple of 4), so reversing the whole
        // block turns the picture in place.
        uchar *pixels = image.bits();
        std::reverse(pixels, pixels + image.sizeInBytes());
    }
    picture.image = image;
    return picture;
}

} // namespace velkora
