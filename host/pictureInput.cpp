#include "pictureInput.h"

#include <QtGui/QImageReader>

#include <cmath>
#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

namespace velkora {

namespace {

// libpng writes its complaints straight to standard error; the failure that
// follows says what went wrong in one line of its own.
class SilencedStandardError
{
public:
    SilencedStandardError()
        : saved(dup(STDERR_FILENO))
    {
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved >= 0 && null >= 0) {
            std::fflush(stderr);
            dup2(null, STDERR_FILENO);
        }
        if (null >= 0)
            ::close(null);
    }
    ~SilencedStandardError()
    {
        if (saved < 0)
            return;
        std::fflush(stderr);
        dup2(saved, STDERR_FILENO);
        ::close(saved);
    }
    SilencedStandardError(const SilencedStandardError &) = delete;
    SilencedStandardError &operator=(const SilencedStandardError &) = delete;

private:
    const int saved;
};

// Keeps the proportions; a picture never shrinks to nothing.
int scaledHeight(const QSize &size, int width)
{
    return qMax(1, int(std::lround(double(size.height()) * width / size.width())));
}

} // namespace

Outcome<QImage> readPicture(const QString &file, int width, bool fit)
{
    QImageReader reader(file);
    const QSize size = reader.size();
    if (size.isValid() && (size.width() > width || fit))
        reader.setScaledSize(QSize(width, scaledHeight(size, width)));

    QImage picture;
    bool read = false;
    {
        const SilencedStandardError quiet;
        read = reader.read(&picture);
    }
    if (!read)
        return Failure(ExitStatus::input, QStringLiteral("cannot read the picture %1: %2").arg(file, reader.errorString()));
    if (picture.width() > width || (fit && picture.width() != width))
        picture = picture.scaled(width, scaledHeight(picture.size(), width), Qt::IgnoreAspectRatio,
                                 Qt::SmoothTransformation);
    return picture;
}

} // namespace velkora
