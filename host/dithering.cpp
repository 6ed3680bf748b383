#include "dithering.h"

#include "lightness.h"

#include <vector>

namespace velkora {

namespace {

// The mask that clears dot d of a byte, by d % 8: a dark dot.
const uchar darkDot[8] = {0x7F, 0xBF, 0xDF, 0xEF, 0xF7, 0xFB, 0xFD, 0xFE};

inline void markDark(uchar *line, int dot)
{
    line[dot / 8] &= darkDot[dot % 8];
}

// Mid grey splits dark from blank; the error of each decision is passed on to the
// neighbours that are still to come, so that areas keep their average lightness.
const int middle = 128;

void thresholdRows(const LightnessReader &lightness, QImage &dots, int width, int left, int level)
{
    std::vector<uchar> row(static_cast<size_t>(width));
    for (int y = 0; y < dots.height(); ++y) {
        lightness.read(y, row.data());
        uchar *line = dots.scanLine(y);
        for (int x = 0; x < width; ++x) {
            if (row[size_t(x)] < level)
                markDark(line, left + x);
        }
    }
}

// Error in sixteenths: 7 to the right, 3, 5 and 1 below left, below and below right.
void floydSteinbergRows(const LightnessReader &lightness, QImage &dots, int width, int left)
{
    std::vector<uchar> row(static_cast<size_t>(width));
    // One spare slot each side, so the edges need no test.
    std::vector<int> current(size_t(width) + 2), below(size_t(width) + 2);
    for (int y = 0; y < dots.height(); ++y) {
        lightness.read(y, row.data());
        uchar *line = dots.scanLine(y);
        int *here = current.data() + 1;
        int *next = below.data() + 1;
        for (int x = 0; x < width; ++x) {
            const int value = row[size_t(x)] + here[x] / 16;
            int error = value;
            if (value < middle)
                markDark(line, left + x);
            else
                error = value - 255;
            here[x + 1] += error * 7;
            next[x - 1] += error * 3;
            next[x] += error * 5;
            next[x + 1] += error;
        }
        current.swap(below);
        std::fill(below.begin(), below.end(), 0);
    }
}

// Error in eighths, six of them passed on: two to the right, three below, one two
// rows down. The two eighths dropped keep highlights and shadows clean.
void atkinsonRows(const LightnessReader &lightness, QImage &dots, int width, int left)
{
    std::vector<uchar> row(static_cast<size_t>(width));
    // Two spare slots each side.
    std::vector<int> current(size_t(width) + 4), below(size_t(width) + 4), twoBelow(size_t(width) + 4);
    for (int y = 0; y < dots.height(); ++y) {
        lightness.read(y, row.data());
        uchar *line = dots.scanLine(y);
        int *here = current.data() + 2;
        int *next = below.data() + 2;
        int *after = twoBelow.data() + 2;
        for (int x = 0; x < width; ++x) {
            const int value = row[size_t(x)] + here[x] / 8;
            int error = value;
            if (value < middle)
                markDark(line, left + x);
            else
                error = value - 255;
            here[x + 1] += error;
            here[x + 2] += error;
            next[x - 1] += error;
            next[x] += error;
            next[x + 1] += error;
            after[x] += error;
        }
        current.swap(below);
        below.swap(twoBelow);
        std::fill(twoBelow.begin(), twoBelow.end(), 0);
    }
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
    dots.fill(1);

    const LightnessReader lightness(picture);
    switch (dithering.method) {
    case Dithering::floydSteinberg:
        floydSteinbergRows(lightness, dots, picture.width(), left);
        break;
    case Dithering::atkinson:
        atkinsonRows(lightness, dots, picture.width(), left);
        break;
    case Dithering::threshold:
        thresholdRows(lightness, dots, picture.width(), left, dithering.level);
        break;
    }
    return dots;
}

} // namespace velkora
