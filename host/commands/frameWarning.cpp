#include "frameWarning.h"

#include "picture/pictureFrames.h"

#include <cstdio>

namespace velkora {

void warnOfFrames(const QString &file, const QString &name)
{
    const int frames = pictureFrameCount(file);
    if (frames > 1)
        std::fprintf(stderr, "velkora-print: %s has %d frames; printing the first\n", name.toLocal8Bit().constData(),
                     frames);
}

} // namespace velkora
