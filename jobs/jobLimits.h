#ifndef VELKORA_JOBS_JOBLIMITS_H
#define VELKORA_JOBS_JOBLIMITS_H

// The limits every host holds a job to, with one range and one default each: each host
// lets them be set its own way (velkora-print's --max-length, the printer
// application's -o max-length) and words a failure over one in its own terms (see
// Failure::setting).

#include "lineLengthCheck.h"

#include "textReading.h"

#include <QtCore/QtGlobal>

namespace velkora {

// max-length: the paper one job takes, in metres above 0.
const char maxLengthSetting[] = "max-length";
const double defaultMaxLength = 10;
const int longestMaxLength = 100000;

// max-pixels: a picture's pixels, as its file declares them and as it prints.
const char maxPixelsSetting[] = "max-pixels";
const int defaultMaxPixels = 100 * 1000 * 1000;
const int mostMaxPixels = 2000 * 1000 * 1000;

// max-line-bytes (maxLineBytesSetting, which the line check below every host names):
// a text line, read and as it prints; its default is the text rules'.
const int mostMaxLineBytes = 1 << 28;

struct JobLimits
{
    qint64 maxPixels = defaultMaxPixels;
    double maxPaperMetres = defaultMaxLength;
    int maxLineBytes = defaultMaxLineBytes;
};

} // namespace velkora

#endif
