#ifndef VELKORA_HOST_PICTURE_PNGROWS_H
#define VELKORA_HOST_PICTURE_PNGROWS_H

// A PNG file decoded a row at a time with libpng: only the row being decoded is
// held, however long the picture.

#include <QtCore/QSize>
#include <QtCore/QString>
#include <QtCore/QVector>

#include <memory>

namespace velkora {

struct PngStream;

class PngRows
{
public:
    enum Opening { Opened, NotPng, Interlaced, Unreadable };

    // Reads the signature and the header; nothing the size of a row is taken yet.
    explicit PngRows(const QString &file);
    ~PngRows();
    PngRows(const PngRows &) = delete;
    PngRows &operator=(const PngRows &) = delete;

    Opening opening() const { return state; }
    // As the header declares it.
    QSize size() const;

    // Sets the rows to eight bits a channel, grey kept grey, a palette turned to its
    // colours, transparency to an alpha channel. False when the file says no.
    bool begin();
    // 1 grey, 2 grey and alpha, 3 RGB, 4 RGBA, after begin().
    int channels() const { return channelCount; }
    // The next row, width() * channels() bytes; null when it cannot be decoded.
    const uchar *readRow();
    // What stopped the reading, in libpng's words.
    QString error() const;

private:
    std::unique_ptr<PngStream> stream;
    Opening state = Unreadable;
    int channelCount = 0;
    int rowsLeft = 0;
    QVector<uchar> row;
};

} // namespace velkora

#endif
