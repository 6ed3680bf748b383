#include "pictureFrames.h"

#include "support/silencedStandardError.h"

#include <QtGui/QImageReader>

namespace velkora {

int pictureFrameCount(const QString &file)
{
    // Some format readers complain on standard error about what is not theirs.
    const SilencedStandardError quiet;
    return qMax(1, QImageReader(file).imageCount());
}

} // namespace velkora
