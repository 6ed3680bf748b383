#ifndef VELKORA_TESTS_HOST_PNGWRITING_H
#define VELKORA_TESTS_HOST_PNGWRITING_H

// PNG files of any colour type and bit depth written with libpng, pixel values
// from a seed, for the pictures the toolkit's writer does not make.

#include <QtCore/QString>

struct PngKind
{
    const char *name;
    int colorType; // PNG_COLOR_TYPE_*
    int bitDepth;
    bool transparency; // a tRNS chunk: a transparent grey or colour, or palette alphas
    bool interlaced = false;
    // PNG_FILTER_* to choose from; 0: libpng's choice.
    int filters = 0;
};

// Random samples; palettes of all the colours the depth allows, random too.
bool writeRandomPng(const QString &file, const PngKind &kind, int width, int height, unsigned seed);

#endif
