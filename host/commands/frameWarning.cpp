#include "frameWarning.h"

#include "picture/pictureFrames.h"

#include <cstdio>

namespace velkora {

void warnOfFrames(const QString &file)
{
    const int frames = pictureFrameCount(file);
    if (frames > 1)
        std::fprintf(stderr, "velkora-print: %s has %d frames; printing the first\n", file.toLocal8Bit().constData(),
                     frames);
}

} // namespace velkora
