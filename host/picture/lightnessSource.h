#ifndef VELKORA_HOST_PICTURE_LIGHTNESSSOURCE_H
#define VELKORA_HOST_PICTURE_LIGHTNESSSOURCE_H

// How light each pixel of a picture prints, 0 (black) to 255 (paper), handed over
// a row at a time from the top, so that a long picture need not be held whole.

#include <QtCore/QString>

namespace velkora {

class LightnessSource
{
public:
    virtual ~LightnessSource() = default;
    virtual int width() const = 0;
    virtual int height() const = 0;
    // Fills row[0] to row[width() - 1] with the next row; false when the picture
    // cannot give it, and error() says why.
    virtual bool readNext(uchar *row) = 0;
    virtual QString error() const { return {}; }
};

} // namespace velkora

#endif
