#ifndef VELKORA9_H
#define VELKORA9_H

// The velkora-9 printer plug-in, as a host sees it. Load the module (velkora-9.dll on
// Windows, velkora-9.so elsewhere), resolve the entries by these plain names and call
// them through the pointer types below. Host and plug-in must share one instance of
// the toolkit's core library in the process.
//
// The entries check no argument and have no error codes. When memory runs out while a
// chunk or the send list grows, the toolkit's std::bad_alloc passes out of the entry to
// the host and the entry's own temporaries are released: printTextData's list then holds
// the chunks appended before it, GetSendBuffer's list is as the host passed it.

#include <QtCore/QByteArray>
#include <QtCore/QStringList>
#include <QtCore/QVector>
#include <QtGui/QImage>

#if defined(_WIN32)
#  if defined(VELKORA9_BUILDING)
#    define VELKORA9_API __declspec(dllexport)
#  else
#    define VELKORA9_API __declspec(dllimport)
#  endif
// The caller removes the arguments, as for any plain C function of the platform.
#  define VELKORA9_CALL __cdecl
#else
#  define VELKORA9_API __attribute__((visibility("default")))
#  define VELKORA9_CALL
#endif

extern "C" {

// Does nothing; returns 1. No other entry needs it.
VELKORA9_API int VELKORA9_CALL Init();

// Appends, for every line, its GBK bytes as one chunk and then a CR LF chunk. Returns 1.
// On Qt 4 the GBK codec is the plug-in codecs/qcncodecs4.dll, which the toolkit finds
// beside the executable only once the host has made its QApplication: without one,
// Chinese comes out as "??".
VELKORA9_API int VELKORA9_CALL printTextData(const QStringList &lines, QVector<QByteArray> &sendList);

// Replaces the send list with one 76-byte raster row command for each of the image's
// first rows scan lines (width / 8 bytes of each, the picture turned by 180 degrees),
// then eight CR LF chunks. Returns 1.
// The image is read as QImage::Format_Mono holds it, eight pixels a byte, the leftmost
// in bit 7, and a set bit is blank paper (a clear bit prints a dot). Qt 4's own
// convertToFormat(Format_Mono) stores black as 1: a host that converts that way, and
// does not invert, prints a negative. The scan lines' bytes are read whatever the
// format: an ARGB32 image is taken without a word and its raw bytes sent as dots.
VELKORA9_API int VELKORA9_CALL GetSendBuffer(QImage &image, QVector<QByteArray> &sendList, int rows, int width);

} // extern "C"

typedef int(VELKORA9_CALL *Velkora9InitFunction)();
typedef int(VELKORA9_CALL *Velkora9PrintTextDataFunction)(const QStringList &lines, QVector<QByteArray> &sendList);
typedef int(VELKORA9_CALL *Velkora9GetSendBufferFunction)(QImage &image, QVector<QByteArray> &sendList, int rows,
                                                          int width);

class VELKORA9_API Velkora9
{
public:
    Velkora9();
};

#endif
