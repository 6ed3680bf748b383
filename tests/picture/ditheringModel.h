#ifndef VELKORA_TESTS_HOST_DITHERINGMODEL_H
#define VELKORA_TESTS_HOST_DITHERINGMODEL_H

// Floyd-Steinberg and Atkinson dithering written out pixel by pixel from their
// textbook weights: slow and plain, to hold the real dithering against. Error is
// kept in the methods' own fractions (sixteenths, eighths) and each decision is made
// on the lightness plus the error that has come to it, rounded down.

#include <QtGui/QImage>

#include <vector>

namespace model {

// true where the paper stays blank, row by row.
using Blanks = std::vector<std::vector<bool>>;

struct ErrorShare
{
    int dx;
    int dy;
    int parts;
};

// Each share goes to the pixel dx to the right and dy below; what falls off the
// picture is dropped.
template <size_t Count>
Blanks diffuse(const QImage &grey, int fractions, const ErrorShare (&shares)[Count])
{
    const int width = grey.width();
    const int height = grey.height();
    std::vector<std::vector<int>> error(size_t(height), std::vector<int>(size_t(width), 0));
    Blanks blanks(size_t(height), std::vector<bool>(size_t(width), false));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int sum = grey.constScanLine(y)[x] * fractions + error[size_t(y)][size_t(x)];
            // Rounded towards minus infinity, also below zero.
            int value = sum / fractions;
            if (sum % fractions != 0 && sum < 0)
                value -= 1;
            const bool blank = value >= 128;
            blanks[size_t(y)][size_t(x)] = blank;
            const int left = value - (blank ? 255 : 0);
            for (const ErrorShare &share : shares) {
                const int tx = x + share.dx;
                const int ty = y + share.dy;
                if (tx >= 0 && tx < width && ty < height)
                    error[size_t(ty)][size_t(tx)] += left * share.parts;
            }
        }
    }
    return blanks;
}

inline Blanks floydSteinberg(const QImage &grey)
{
    const ErrorShare shares[] = {{1, 0, 7}, {-1, 1, 3}, {0, 1, 5}, {1, 1, 1}};
    return diffuse(grey, 16, shares);
}

// Six eighths passed on, two dropped.
inline Blanks atkinson(const QImage &grey)
{
    const ErrorShare shares[] = {{1, 0, 1}, {2, 0, 1}, {-1, 1, 1}, {0, 1, 1}, {1, 1, 1}, {0, 2, 1}};
    return diffuse(grey, 8, shares);
}

} // namespace model

#endif
