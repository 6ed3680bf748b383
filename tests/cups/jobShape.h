#ifndef VELKORA_TESTS_CUPS_JOBSHAPE_H
#define VELKORA_TESTS_CUPS_JOBSHAPE_H

// A job as the printer reads it, summed up for a picture whose exact dots depend on
// how CUPS rasterised it.

#include <QtCore/QByteArray>

#include <gtest/gtest.h>

struct JobShape
{
    int dotLines = 0;
    int lineBreaks = 0;
    int otherItems = 0; // text, gaps: anything but raster rows and line breaks
    int warnings = 0;
    // Black dots in the left and right halves of the dot lines as they leave the printer.
    long long inkLeft = 0;
    long long inkRight = 0;
};

JobShape jobShape(const QByteArray &job);

// What a left-bar picture (leftBarPictures.h) must give the printer: raster rows and the
// eight line breaks of one page, nothing else, and all its ink right of the middle.
testing::AssertionResult isLeftBarJob(const QByteArray &job);

#endif
