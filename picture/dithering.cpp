#include "dithering.h"

#include "lightness.h"

#include <QtCore/QSemaphore>
#include <QtCore/QThread>
#include <QtCore/QVector>

#include <algorithm>
#include <memory>

namespace velkora {

namespace {

// The lightness of a picture's rows, worked out on a second thread a few bands of
// rows ahead of the one that dithers them. Reading a long picture is bound by
// memory or by decoding, and dithering by the processor; side by side, the one
// hides the other.
class LightnessBands
{
public:
    // The source is read on the second thread until this is gone. Rows it cannot
    // give come as blank paper.
    explicit LightnessBands(LightnessSource &source);
    ~LightnessBands();
    LightnessBands(const LightnessBands &) = delete;
    LightnessBands &operator=(const LightnessBands &) = delete;

    // Rows are asked for in order, top first; a row stays valid until a row of a
    // later band is asked for.
    const uchar *row(int y);

private:
    void fill();
    uchar *bandStart(int band);

    LightnessSource &source;
    const int width;
    const int height;
    const int bandCount;
    QVector<uchar> buffer;
    // Taken once: both threads work in it, on bands of their own.
    uchar *const bands;
    QSemaphore emptyBands;
    QSemaphore readyBands;
    int currentBand = -1;
    // A thread of its own rather than QThread::create, which a toolkit built without
    // std::thread (MinGW's win32 threads) lacks.
    class Filler : public QThread
    {
    public:
        explicit Filler(LightnessBands &bands) : bands(bands) {}

    protected:
        void run() override { bands.fill(); }

    private:
        LightnessBands &bands;
    };
    Filler filler;
};

namespace {

// An even number, so the two rows of a pair share a band.
const int bandRows = 64;
// 2.4 MB of rows at most, more than the dithering core's cache holds: with four bands
// the filler wrote lines that core still held, and its copy took twice the time.
const int bandsInFlight = 64;

} // namespace

LightnessBands::LightnessBands(LightnessSource &source)
    : source(source)
    , width(source.width())
    , height(source.height())
    , bandCount((source.height() + bandRows - 1) / bandRows)
    , buffer(bandsInFlight * bandRows * source.width())
    , bands(buffer.data())
    , emptyBands(bandsInFlight)
    , filler(*this)
{
    filler.start();
}

LightnessBands::~LightnessBands()
{
    // Frees the bands still held, so the filler can finish them.
    emptyBands.release(bandsInFlight);
    filler.wait();
}

uchar *LightnessBands::bandStart(int band)
{
    return bands + (band % bandsInFlight) * bandRows * width;
}

void LightnessBands::fill()
{
    bool readable = true;
    for (int band = 0; band < bandCount; ++band) {
        emptyBands.acquire();
        uchar *row = bandStart(band);
        const int end = qMin(height, (band + 1) * bandRows);
        for (int y = band * bandRows; y < end; ++y, row += width) {
            readable = readable && source.readNext(row);
            if (!readable)
                std::fill(row, row + width, uchar(255));
        }
        readyBands.release();
    }
}

const uchar *LightnessBands::row(int y)
{
    const int band = y / bandRows;
    while (currentBand < band) {
        if (currentBand >= 0)
            emptyBands.release();
        readyBands.acquire();
        ++currentBand;
    }
    return bandStart(band) + (y % bandRows) * width;
}

} // namespace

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
    RowDithering(LightnessSource &source, QImage &dots, int left)
        : lightness(source)
        , dots(dots)
        , width(source.width())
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

// Rows of error, in turn: row y reads slot y % Count and passes error on to the
// slots of the rows after it.
template <int Count>
class ErrorRows
{
public:
    explicit ErrorRows(int width)
    {
        for (QVector<int> &row : rows)
            row.resize(width);
    }
    int *row(int y) { return rows[y % Count].data(); }

private:
    QVector<int> rows[Count];
};

// Error in sixteenths: 7 to the right, 3, 5 and 1 below left, below and below right.
// What goes to the right and below is kept until it is complete, so each slot of
// the row below is written once.
class FloydSteinbergRow
{
public:
    // The rows that one pair of rows reads and writes.
    using Errors = ErrorRows<3>;

    FloydSteinbergRow(const uchar *lightness, Errors &errors, int y, int width, uchar *blank)
        : lightness(lightness)
        , here(errors.row(y))
        , below(errors.row(y + 1))
        , blank(blank)
        , width(width)
    {
    }

    void step(int x)
    {
        // Floor division by 16 as a shift: the benchmark shows a tenth of the time.
        const int value = (lightness[x] * 16 + here[x] + right) >> 4;
        const bool isBlank = value >= middle;
        blank[x] = isBlank;
        const int error = value - (isBlank ? 255 : 0);
        right = error * 7;
        if (x > 0)
            below[x - 1] = belowLeft + error * 3;
        belowLeft = belowHere + error * 5;
        belowHere = error;
    }

    void finish() { below[width - 1] = belowLeft; }

private:
    const uchar *lightness;
    const int *here;
    int *below;
    uchar *blank;
    const int width;
    int right = 0;
    int belowLeft = 0;
    int belowHere = 0;
};

// Error in eighths, six of them passed on: two to the right, three below, one two
// rows down. The two eighths dropped keep highlights and shadows clean. Two rows
// down is written first and added to by the row in between.
class AtkinsonRow
{
public:
    using Errors = ErrorRows<4>;

    AtkinsonRow(const uchar *lightness, Errors &errors, int y, int width, uchar *blank)
        : lightness(lightness)
        , here(errors.row(y))
        , below(errors.row(y + 1))
        , twoBelow(errors.row(y + 2))
        , blank(blank)
        , width(width)
    {
    }

    void step(int x)
    {
        // Floor division by 8, as for Floyd-Steinberg.
        const int value = (lightness[x] * 8 + here[x] + right) >> 3;
        const bool isBlank = value >= middle;
        blank[x] = isBlank;
        const int error = value - (isBlank ? 255 : 0);
        right = rightTwo + error;
        rightTwo = error;
        if (x > 0)
            below[x - 1] += error;
        below[x] += error;
        if (x + 1 < width)
            below[x + 1] += error;
        twoBelow[x] = error;
    }

    void finish() {}

private:
    const uchar *lightness;
    const int *here;
    int *below;
    int *twoBelow;
    uchar *blank;
    const int width;
    int right = 0;
    int rightTwo = 0;
};

// Each decision waits on the one to its left; two rows side by side, the lower
// two dots behind the upper, keep the processor busy while it waits.
template <typename Row>
void diffuseInPairs(RowDithering &rows)
{
    const int width = rows.pictureWidth();
    typename Row::Errors errors(width);
    int y = 0;
    rows.runInPairs([&](const uchar *upperLightness, uchar *upperBlank, const uchar *lowerLightness,
                        uchar *lowerBlank) {
        Row upper(upperLightness, errors, y, width, upperBlank);
        if (!lowerLightness) {
            for (int x = 0; x < width; ++x)
                upper.step(x);
            return;
        }
        Row lower(lowerLightness, errors, y + 1, width, lowerBlank);
        for (int x = 0; x < width; ++x) {
            upper.step(x);
            if (x >= 2)
                lower.step(x - 2);
        }
        upper.finish();
        for (int x = qMax(0, width - 2); x < width; ++x)
            lower.step(x);
        lower.finish();
        y += 2;
    });
}

} // namespace

Outcome<Dithering> ditheringFromName(const QString &name)
{
    Dithering dithering;
    if (name == QLatin1String("floyd-steinberg"))
        return dithering;
    if (name == QLatin1String("atkinson")) {
        dithering.method = Dithering::Atkinson;
        return dithering;
    }
    const QString thresholdName = QStringLiteral("threshold");
    if (name == thresholdName || name.startsWith(thresholdName + QLatin1Char('='))) {
        dithering.method = Dithering::Threshold;
        if (name == thresholdName)
            return dithering;
        bool isNumber = false;
        dithering.level = name.mid(thresholdName.size() + 1).toInt(&isNumber);
        if (isNumber && dithering.level >= 0 && dithering.level <= 255)
            return dithering;
        if (isNumber)
            return Failure(ExitStatus::Usage,
                           QStringLiteral("--dither %1: %2 is %3; give threshold=N with N from 0 to 255")
                               .arg(name)
                               .arg(dithering.level)
                               .arg(dithering.level < 0 ? QStringLiteral("below 0") : QStringLiteral("above 255")));
    }
    return Failure(ExitStatus::Usage, QStringLiteral("unknown dithering %1: use floyd-steinberg, atkinson, "
                                                     "threshold or threshold=N with N from 0 to 255")
                                          .arg(name));
}

QImage dither(const QImage &picture, const Dithering &dithering, int lineWidth, int left)
{
    LightnessReader lightness(picture);
    return dither(lightness, dithering, lineWidth, left);
}

QImage dither(LightnessSource &lightness, const Dithering &dithering, int lineWidth, int left)
{
    QImage dots(lineWidth, lightness.height(), QImage::Format_Mono);
    if (dots.isNull())
        return dots;
    dots.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});

    RowDithering rows(lightness, dots, left);
    switch (dithering.method) {
    case Dithering::FloydSteinberg:
        diffuseInPairs<FloydSteinbergRow>(rows);
        break;
    case Dithering::Atkinson:
        diffuseInPairs<AtkinsonRow>(rows);
        break;
    case Dithering::Threshold:
        thresholdRows(rows, dithering.level);
        break;
    }
    return dots;
}

} // namespace velkora
