#include "dithering.h"

#include "lightnessBands.h"

#include <QtCore/QVector>

namespace velkora {

namespace {

// Dots are decided one picture row at a time into a line of flags, 1 for blank
// paper, and then packed eight to a byte, the leftmost in the top bit.
const uchar dotWeight[8] = {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01};

void pack(const uchar *blank, uchar *line, int bytes)
{
    for (int i = 0; i < bytes; ++i, blank += 8) {
        uchar byte = 0;
        for (int k = 0; k < 8; ++k)
            byte |= uchar(blank[k] * dotWeight[k]);
        line[i] = byte;
    }
}

// Mid grey splits dark from blank; the error of each decision is passed on to the
// neighbours that are still to come, so that areas keep their average lightness.
const int middle = 128;

class RowDithering
{
public:
    RowDithering(const QImage &picture, QImage &dots, int left)
        : lightness(picture)
        , dots(dots)
        , width(picture.width())
        , left(left)
    {
        for (int i = 0; i < 2; ++i)
            blanks[i].fill(1, dots.width());
    }

    // For each picture row, decide(lightness, flags) sets flags[0] to
    // flags[width - 1].
    template <typename Decide>
    void run(Decide decide)
    {
        for (int y = 0; y < dots.height(); ++y) {
            decide(lightness.row(y), blanks[0].data() + left);
            store(y, 0);
        }
    }

    // The same for two rows at a time, for a method whose rows can be worked on
    // side by side; the second is null after a last, odd row.
    template <typename Decide>
    void runInPairs(Decide decide)
    {
        for (int y = 0; y < dots.height(); y += 2) {
            const bool pair = y + 1 < dots.height();
            decide(lightness.row(y), blanks[0].data() + left, pair ? lightness.row(y + 1) : nullptr,
                   blanks[1].data() + left);
            store(y, 0);
            if (pair)
                store(y + 1, 1);
        }
    }

    int pictureWidth() const { return width; }

private:
    void store(int y, int slot) { pack(blanks[slot].data(), dots.scanLine(y), dots.width() / 8); }

    LightnessBands lightness;
    QImage &dots;
    const int width;
    const int left;
    QVector<uchar> blanks[2];
};

void thresholdRows(RowDithering &rows, int level)
{
    const int width = rows.pictureWidth();
    rows.run([width, level](const uchar *lightness, uchar *blank) {
        for (int x = 0; x < width; ++x)
            blank[x] = lightness[x] >= level;
    });
}

// Error in sixteenths: 7 to the right, 3, 5 and 1 below left, below and below right.
// What goes to the right and below is kept until it is complete, so each slot of
// the row below is written once.
class FloydSteinbergRow
{
public:
    FloydSteinbergRow(const uchar *lightness, const int *here, int *below, uchar *blank)
        : lightness(lightness)
        , here(here)
        , below(below)
        , blank(blank)
    {
    }

    void step(int x)
    {
        const int value = (lightness[x] * 16 + here[x] + right) / 16;
        const bool isBlank = value >= middle;
        blank[x] = isBlank;
        const int error = value - (isBlank ? 255 : 0);
        right = error * 7;
        if (x > 0)
            below[x - 1] = belowLeft + error * 3;
        belowLeft = belowHere + error * 5;
        belowHere = error;
    }

    void finish(int width) { below[width - 1] = belowLeft; }

private:
    const uchar *lightness;
    const int *here;
    int *below;
    uchar *blank;
    int right = 0;
    int belowLeft = 0;
    int belowHere = 0;
};

// Each decision waits on the one to its left; two rows side by side, the lower
// two dots behind, keep the processor busy while it waits.
void floydSteinbergRows(RowDithering &rows)
{
    const int width = rows.pictureWidth();
    QVector<int> above(width), between(width), below(width);
    rows.runInPairs([&](const uchar *upperLightness, uchar *upperBlank, const uchar *lowerLightness, uchar *lowerBlank) {
        FloydSteinbergRow upper(upperLightness, above.data(), between.data(), upperBlank);
        if (!lowerLightness) {
            for (int x = 0; x < width; ++x)
                upper.step(x);
            return;
        }
        FloydSteinbergRow lower(lowerLightness, between.data(), below.data(), lowerBlank);
        for (int x = 0; x < width; ++x) {
            upper.step(x);
            if (x >= 2)
                lower.step(x - 2);
        }
        upper.finish(width);
        for (int x = qMax(0, width - 2); x < width; ++x)
            lower.step(x);
        lower.finish(width);
        above.swap(below);
    });
}

// Error in eighths, six of them passed on: two to the right, three below, one two
// rows down. The two eighths dropped keep highlights and shadows clean.
void atkinsonRows(RowDithering &rows)
{
    const int width = rows.pictureWidth();
    // Two spare slots each side.
    const int length = width + 4;
    QVector<int> current(length), below(length), twoBelow(length);
    rows.run([&](const uchar *lightness, uchar *blank) {
        const int *here = current.data() + 2;
        int *next = below.data() + 2;
        int *after = twoBelow.data() + 2;
        int right = 0;
        int rightTwo = 0;
        for (int x = 0; x < width; ++x) {
            const int value = (lightness[x] * 8 + here[x] + right) / 8;
            const bool isBlank = value >= middle;
            blank[x] = isBlank;
            const int error = value - (isBlank ? 255 : 0);
            right = rightTwo + error;
            rightTwo = error;
            next[x - 1] += error;
            next[x] += error;
            next[x + 1] += error;
            after[x] = error;
        }
        current.swap(below);
        below.swap(twoBelow);
        twoBelow.fill(0);
    });
}

} // namespace

Outcome<Dithering> ditheringFromName(const QString &name)
{
    Dithering dithering;
    if (name == QLatin1String("floyd-steinberg"))
        return dithering;
    if (name == QLatin1String("atkinson")) {
        dithering.method = Dithering::atkinson;
        return dithering;
    }
    const QString thresholdName = QStringLiteral("threshold");
    if (name == thresholdName || name.startsWith(thresholdName + QLatin1Char('='))) {
        dithering.method = Dithering::threshold;
        if (name == thresholdName)
            return dithering;
        bool isNumber = false;
        dithering.level = name.mid(thresholdName.size() + 1).toInt(&isNumber);
        if (isNumber && dithering.level >= 0 && dithering.level <= 255)
            return dithering;
    }
    return Failure(ExitStatus::usage, QStringLiteral("unknown dithering %1: use floyd-steinberg, atkinson, "
                                                     "threshold or threshold=N with N from 0 to 255")
                                          .arg(name));
}

QImage dither(const QImage &picture, const Dithering &dithering, int lineWidth, int left)
{
    QImage dots(lineWidth, picture.height(), QImage::Format_Mono);
    dots.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});

    RowDithering rows(picture, dots, left);
    switch (dithering.method) {
    case Dithering::floydSteinberg:
        floydSteinbergRows(rows);
        break;
    case Dithering::atkinson:
        atkinsonRows(rows);
        break;
    case Dithering::threshold:
        thresholdRows(rows, dithering.level);
        break;
    }
    return dots;
}

} // namespace velkora
