#ifndef VELKORA_HOST_PAPER_PAPERPNG_H
#define VELKORA_HOST_PAPER_PAPERPNG_H

// A drawing of the paper, saved as an 8-bit grey PNG whole or not at all (see
// support/outputFile.h), written a row at a time as the rows are drawn: the drawing is never held whole.

#include "outcome.h"

#include "outputFile.h"

#include <memory>

namespace velkora {

class PaperPng
{
public:
    // The tallest picture PNG can describe.
    static constexpr qint64 largestHeight = 0x7FFFFFFF;

    // path "-" is standard output.
    explicit PaperPng(const QString &path);
    ~PaperPng();
    PaperPng(const PaperPng &) = delete;
    PaperPng &operator=(const PaperPng &) = delete;

    Outcome<Done> open(int width, qint64 height);
    // width bytes, one a pixel, 0 black.
    Outcome<Done> writeRow(const uchar *pixels);
    // After the last row: the file gets its name only now.
    Outcome<Done> commit();

private:
    struct Png;

    Failure cannotWrite() const;

    OutputFile file;
    std::unique_ptr<Png> png;
};

} // namespace velkora

#endif
