#include "paperRenderer.h"

#include "gbkBytes.h"
#include "gbkCells.h"
#include "lineLayout.h"

#include <QtGui/QFont>
#include <QtGui/QFontMetricsF>
#include <QtGui/QPainter>

#include <algorithm>
#include <climits>

namespace velkora {

namespace {

// The monospaced face of WenQuanYi Micro Hei: a Latin letter half as wide as a Han
// character, as the printer's cells are (the proportional face's m is wider than its
// cell and reads as "rn"). At 22 dots to the em a glyph leaves a dot or two between
// neighbours, where at 24 letters touch; on a baseline 19 dots down every ASCII glyph,
// descenders too, stands inside its 24-dot row. Chosen by OCR's reading of the preview.
const QString textFontFamily = QStringLiteral("WenQuanYi Micro Hei Mono");
const int glyphPixels = 22;
const int baselineDots = 19;
const int gapLabelPixels = 12;

// The cells of a character read from the job: as the toolkit's codec writes it. One the
// codec has no form for stands for bytes that were not GBK (U+FFFD), drawn in the two
// cells a lead byte and the byte after it take; without the codec the text was read as
// Latin-1, a byte a character.
int cellsOf(QStringView character)
{
    static const QTextCodec *const gbk = gbkCodec();
    if (!gbk)
        return 1;
    // The drawing threads of serve each keep their own answers.
    thread_local GbkCells cells(*gbk);
    const int taken = cells.of(character);
    return taken > 0 ? taken : 2;
}

// Places each character in its cells, as the printer sets the line. Returns the number
// of rows.
template <typename Place>
int layOutText(const QString &text, Place place)
{
    LineLayout line;
    for (int at = 0; at < text.size();) {
        const bool pair = text.at(at).isHighSurrogate() && at + 1 < text.size() && text.at(at + 1).isLowSurrogate();
        const QStringView character = QStringView(text).mid(at, pair ? 2 : 1);
        at += int(character.size());
        const int cells = cellsOf(character);
        const LineLayout::Place placed = line.place(cells);
        place(character, placed.row, placed.column, cells);
    }
    return line.rows();
}

int textRowsOf(const QString &text)
{
    return layOutText(text, [](QStringView, int, int, int) {});
}

} // namespace

PictureRuns::PictureRuns(int scale) : scale(qMax(scale, 1))
{
}

PictureRun PictureRuns::follow(const PaperItem &item, qint64 itemTop)
{
    if (item.kind == PaperItem::DotLine) {
        if (run.isEmpty())
            run.top = itemTop;
        run.bottom = itemTop + scale;
        return PictureRun();
    }
    return item.kind == PaperItem::Gap ? PictureRun() : finish();
}

PictureRun PictureRuns::finish()
{
    const PictureRun ended = run;
    run = PictureRun();
    return ended;
}

PictureRun PictureRuns::open() const
{
    return PictureRun{run.top, -1};
}

PaperItem turnedBack(const PaperItem &item)
{
    if (item.kind != PaperItem::DotLine)
        return item;
    PaperItem turned = item;
    const int size = item.dots.size();
    for (int i = 0; i < size; ++i) {
        uchar byte = uchar(item.dots.at(size - 1 - i));
        byte = uchar((byte & 0xF0) >> 4 | (byte & 0x0F) << 4);
        byte = uchar((byte & 0xCC) >> 2 | (byte & 0x33) << 2);
        byte = uchar((byte & 0xAA) >> 1 | (byte & 0x55) << 1);
        turned.dots[i] = char(byte);
    }
    return turned;
}

qint64 paperRowsOf(const PaperItem &item, int scale)
{
    const qint64 dots = item.kind == PaperItem::DotLine    ? 1
                        : item.kind == PaperItem::TextLine ? qint64(textRowsOf(item.text)) * cellHeight
                                                           : cellHeight;
    return dots * qMax(scale, 1);
}

PaperBandPainter::PaperBandPainter(QImage &band, qint64 bandTop, int scale)
    : image(band)
    , bandTop(bandTop)
    , scale(qMax(scale, 1))
{
    image.fill(255);
}

void PaperBandPainter::draw(const PaperItem &item, qint64 itemTop)
{
    if (itemTop + paperRowsOf(item, scale) <= bandTop || itemTop >= bandTop + image.height())
        return;
    const int top = int(itemTop - bandTop);
    switch (item.kind) {
    case PaperItem::DotLine:
        dotLine(item.dots, top);
        break;
    case PaperItem::TextLine:
        textLine(item.text, int(itemTop));
        break;
    case PaperItem::Feed:
        break;
    case PaperItem::Gap:
        gap(item, int(itemTop));
        break;
    }
}

void PaperBandPainter::dotLine(const QByteArray &dots, int top)
{
    const uchar *bits = reinterpret_cast<const uchar *>(dots.constData());
    const int present = qMin(dots.size() * 8, dotsPerLine);
    for (int y = qMax(top, 0); y < qMin(top + scale, image.height()); ++y) {
        uchar *pixels = image.scanLine(y);
        for (int x = 0; x < present; ++x) {
            if (bits[x >> 3] & (0x80 >> (x & 7)))
                std::fill(pixels + x * scale, pixels + (x + 1) * scale, uchar(0));
        }
    }
}

void PaperBandPainter::textLine(const QString &text, int top)
{
    QPainter &painter = textPainter();
    const QFontMetricsF metrics(painter.font());
    const int cellPixelsWide = cellWidth * scale;
    const int cellPixelsHigh = cellHeight * scale;
    layOutText(text, [&](QStringView character, int row, int column, int cells) {
        const QRect cell(column * cellPixelsWide, top + row * cellPixelsHigh, cells * cellPixelsWide, cellPixelsHigh);
        if (cell.bottom() < bandTop || cell.top() >= bandTop + image.height())
            return;
        // Whole pixels, centred: a glyph set between pixels rounds differently elsewhere.
        const QString glyph = character.toString();
        const int left = cell.left() + int((cell.width() - metrics.horizontalAdvance(glyph)) / 2);
        // The printer keeps a glyph in its cell.
        painter.setClipRect(cell);
        painter.drawText(QPointF(left, cell.top() + baselineDots * scale), glyph);
    });
    painter.setClipping(false);
}

void PaperBandPainter::gap(const PaperItem &item, int top)
{
    QPainter &painter = textPainter();
    const QRect band(0, top, image.width(), cellHeight * scale);
    painter.fillRect(band, QBrush(Qt::darkGray, Qt::BDiagPattern));
    QFont label = painter.font();
    label.setPixelSize(gapLabelPixels * scale);
    painter.save();
    painter.setFont(label);
    const QString caption = QStringLiteral(" offset %1: %2 ").arg(QString::number(item.offset), item.text);
    QRect box = painter.boundingRect(band, Qt::AlignLeft | Qt::AlignVCenter, caption);
    box.moveLeft(cellWidth * scale);
    painter.fillRect(box, Qt::white);
    painter.drawText(box, Qt::AlignCenter, caption);
    painter.restore();
}

QPainter &PaperBandPainter::textPainter()
{
    if (!painter.isActive()) {
        painter.begin(&image);
        QFont font(textFontFamily);
        font.setPixelSize(glyphPixels * scale);
        // Whole pixels from the outlines alone, as the printer's dots are: smoothing and
        // hinting are each system's own, and a drawing is to be the same on every one.
        font.setStyleStrategy(QFont::NoAntialias);
        font.setHintingPreference(QFont::PreferNoHinting);
        painter.setFont(font);
        painter.setPen(Qt::black);
        // Text is placed where it lies on the whole paper: moved to the band's own
        // coordinates, glyphs would round onto other pixels.
        painter.translate(0, -qreal(bandTop));
    }
    return painter;
}

PaperPicture drawPaper(const PaperItems &items, const PaperLook &look)
{
    PaperPicture picture;
    const int scale = qMax(look.scale, 1);
    const qint64 width = qint64(dotsPerLine) * scale;
    qint64 height = 0;
    for (const PaperItem &item : items)
        height += paperRowsOf(item, scale);
    // The toolkit keeps an image in one block that an int can count.
    if (height > 0 && (height > INT_MAX / width)) {
        picture.error = QStringLiteral("the paper, %1 x %2 pixels, is too long for one picture").arg(width).arg(height);
        return picture;
    }
    QImage image(int(width), int(qMax<qint64>(height, 1)), QImage::Format_Grayscale8);
    if (image.isNull()) {
        picture.error =
            QStringLiteral("there is not enough memory to draw the paper, %1 x %2 pixels").arg(width).arg(height);
        return picture;
    }
    // The runs first, then each item in its place.
    QVector<PictureRun> runs;
    if (!look.asSent) {
        PictureRuns finder(scale);
        qint64 top = 0;
        for (const PaperItem &item : items) {
            const PictureRun ended = finder.follow(item, top);
            if (!ended.isEmpty())
                runs.append(ended);
            top += paperRowsOf(item, scale);
        }
        const PictureRun last = finder.finish();
        if (!last.isEmpty())
            runs.append(last);
    }
    {
        PaperBandPainter painter(image, 0, scale);
        qint64 top = 0;
        auto run = runs.cbegin();
        for (const PaperItem &item : items) {
            const qint64 rows = paperRowsOf(item, scale);
            while (run != runs.cend() && run->bottom <= top)
                ++run;
            if (run != runs.cend() && run->holds(top))
                painter.draw(turnedBack(item), run->turnedTop(top, rows));
            else
                painter.draw(item, top);
            top += rows;
        }
    }
    picture.image = image;
    return picture;
}

QString paperText(const PaperItems &items)
{
    QString text;
    for (const PaperItem &item : items)
        text += paperTextOf(item);
    return text;
}

QString paperTextOf(const PaperItem &item)
{
    if (item.kind == PaperItem::TextLine)
        return item.text + QLatin1Char('\n');
    if (item.kind == PaperItem::Feed)
        return QStringLiteral("\n");
    return QString();
}

} // namespace velkora
