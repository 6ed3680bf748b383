// Uses each part of the Windows toolkit once, as velkora-print will: the platform
// plug-in the application object loads (qwindows; Wine runs it on its null display
// driver), the image-format readers (built in and plug-ins), a PNG made by libpng and
// read by QtGui, a TCP exchange on 127.0.0.1, and with --com1 the 256 byte values
// written to COM1 through QtSerialPort.

#include <QtCore/QBuffer>
#include <QtCore/QByteArray>
#include <QtCore/QStringList>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QImageReader>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>
#include <QtSerialPort/QSerialPort>

#include <png.h>

#include <cstdio>

namespace {

const int waitMs = 30000;
int failures = 0;

void check(bool passed, const char *what)
{
    std::printf("%s: %s\n", passed ? "ok" : "FAIL", what);
    std::fflush(stdout);
    if (!passed)
        ++failures;
}

void appendPng(png_structp png, png_bytep data, png_size_t length)
{
    static_cast<QByteArray *>(png_get_io_ptr(png))->append(reinterpret_cast<const char *>(data), int(length));
}

// A 3 x 2 grey picture whose rows are 0 128 255 and 255 128 0.
QByteArray smallPng()
{
    QByteArray file;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return QByteArray();
    }
    png_set_write_fn(png, &file, appendPng, nullptr);
    png_set_IHDR(png, info, 3, 2, 8, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_byte rows[2][3] = {{0, 128, 255}, {255, 128, 0}};
    png_write_row(png, rows[0]);
    png_write_row(png, rows[1]);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return file;
}

bool tcpExchange()
{
    QTcpServer server;
    if (!server.listen(QHostAddress::LocalHost, 0))
        return false;
    QTcpSocket client;
    client.connectToHost(QHostAddress::LocalHost, server.serverPort());
    if (!server.waitForNewConnection(waitMs) || !client.waitForConnected(waitMs))
        return false;
    QTcpSocket *peer = server.nextPendingConnection();
    client.write("\x1b@ping");
    if (!client.waitForBytesWritten(waitMs))
        return false;
    QByteArray got;
    while (got.size() < 6 && peer->waitForReadyRead(waitMs))
        got += peer->readAll();
    return got == QByteArray("\x1b@ping");
}

bool serialWrite()
{
    QSerialPort port(QStringLiteral("COM1"));
    if (!port.open(QIODevice::ReadWrite)) {
        std::printf("COM1: %s\n", qPrintable(port.errorString()));
        return false;
    }
    port.setBaudRate(QSerialPort::Baud115200);
    port.setFlowControl(QSerialPort::NoFlowControl);
    QByteArray bytes;
    for (int value = 0; value < 256; ++value)
        bytes.append(char(value));
    if (port.write(bytes) != bytes.size())
        return false;
    while (port.bytesToWrite() > 0)
        if (!port.waitForBytesWritten(waitMs))
            return false;
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication application(argc, argv);
    check(QGuiApplication::platformName() == QLatin1String("windows"), "the qwindows platform plug-in");

    const QList<QByteArray> formats = QImageReader::supportedImageFormats();
    for (const char *format : {"bmp", "gif", "ico", "jpeg", "pbm", "pgm", "png", "ppm", "xbm", "xpm"})
        check(formats.contains(format), (QByteArray("reads ") + format).constData());

    QImage picture;
    check(picture.loadFromData(smallPng(), "PNG") && picture.size() == QSize(3, 2) && qGray(picture.pixel(0, 0)) == 0
              && qGray(picture.pixel(2, 0)) == 255 && qGray(picture.pixel(0, 1)) == 255,
          "a PNG from libpng read by QtGui");

    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    QImage white(16, 16, QImage::Format_RGB32);
    white.fill(Qt::white);
    check(white.save(&buffer, "JPEG") && QImage::fromData(jpeg, "JPEG").size() == QSize(16, 16),
          "a JPEG through the qjpeg plug-in");

    check(tcpExchange(), "a TCP exchange on 127.0.0.1");
    if (application.arguments().contains(QStringLiteral("--com1")))
        check(serialWrite(), "256 bytes to COM1 through QtSerialPort");
    return failures == 0 ? 0 : 1;
}
