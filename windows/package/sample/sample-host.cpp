// A small host of the velkora-9 plug-in: it loads the module by name with QLibrary,
// resolves the entries by their plain names, makes a text job and a picture job, and
// writes their chunks, in the order a host sends them to the printer, into a file.
// The file holds what a printer would get; send it to one as it is, for example
// with "copy /b job.bin COM3" or velkora-print's "send job.bin --to ...".
//
//   sample-host JOB-FILE [MODULE]    MODULE: velkora-9 beside sample-host by default
//
// It builds with the Qt of the package it comes in (build.cmd) and, written for the
// oldest Qt line the module serves, with Qt 4.8 and Qt 5.15 alike.

#include "velkora9.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QLibrary>
#include <QtCore/QStringList>
#include <QtCore/QVector>
#include <QtGui/QImage>

#include <cstdio>

namespace {

int fail(const QString &what)
{
    std::fprintf(stderr, "sample-host: %s\n", what.toLocal8Bit().constData());
    return 1;
}

// The receipt's picture: 576 dots wide, the printer's whole line, with a frame and
// diagonal stripes. In QImage::Format_Mono as the plug-in takes it, a set bit is blank
// paper and a clear bit prints a dot.
QImage samplePicture()
{
    const int width = 576;
    const int height = 48;
    QImage picture(width, height, QImage::Format_Mono);
    picture.fill(1);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool frame = x < 4 || x >= width - 4 || y < 4 || y >= height - 4;
            const bool stripe = (x + y) % 24 < 6;
            if (frame || stripe)
                picture.setPixel(x, y, 0);
        }
    }
    return picture;
}

} // namespace

int main(int argc, char **argv)
{
    // On Qt 4 the GBK codec is the plug-in codecs/qcncodecs4.dll beside the program,
    // which the toolkit finds once the application object is there.
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() < 2 || arguments.size() > 3)
        return fail(QString::fromLatin1("usage: sample-host JOB-FILE [MODULE]"));
    const QString modulePath = arguments.size() == 3
                                   ? arguments.at(2)
                                   : QCoreApplication::applicationDirPath() + QString::fromLatin1("/velkora-9");

    QLibrary plugin(modulePath);
    if (!plugin.load())
        return fail(QString::fromLatin1("cannot load %1: %2").arg(modulePath, plugin.errorString()));
    // Resolved by their plain names, as velkora9.h declares them.
    const Velkora9InitFunction init = reinterpret_cast<Velkora9InitFunction>(plugin.resolve("Init"));
    const Velkora9PrintTextDataFunction printTextData =
        reinterpret_cast<Velkora9PrintTextDataFunction>(plugin.resolve("printTextData"));
    const Velkora9GetSendBufferFunction getSendBuffer =
        reinterpret_cast<Velkora9GetSendBufferFunction>(plugin.resolve("GetSendBuffer"));
    if (!init || !printTextData || !getSendBuffer)
        return fail(QString::fromLatin1("%1 lacks Init, printTextData or GetSendBuffer").arg(modulePath));
    init();

    // The text job: printTextData appends a GBK chunk and a CR LF chunk for each line.
    QVector<QByteArray> textJob;
    QStringList lines;
    lines << QString::fromLatin1("velkora-9 sample host") << QString::fromUtf8("维尔科拉商店 收据")
          << QString::fromUtf8("合计 12.50 元");
    printTextData(lines, textJob);

    // The picture job: GetSendBuffer replaces the list with one raster row command a
    // row and eight CR LF chunks, which feed the paper.
    QImage picture = samplePicture();
    QVector<QByteArray> pictureJob;
    getSendBuffer(picture, pictureJob, picture.height(), picture.width());

    QFile job(arguments.at(1));
    if (!job.open(QIODevice::WriteOnly))
        return fail(QString::fromLatin1("cannot write %1: %2").arg(job.fileName(), job.errorString()));
    const QVector<QByteArray> chunks = textJob + pictureJob;
    qint64 bytes = 0;
    for (int i = 0; i < chunks.size(); ++i) {
        if (job.write(chunks.at(i)) != chunks.at(i).size())
            return fail(QString::fromLatin1("cannot write %1: %2").arg(job.fileName(), job.errorString()));
        bytes += chunks.at(i).size();
    }
    job.close();
    if (job.error() != QFile::NoError)
        return fail(QString::fromLatin1("cannot write %1: %2").arg(job.fileName(), job.errorString()));
    std::printf("sample-host: %d chunks, %lld bytes written to %s\n", chunks.size(), static_cast<long long>(bytes),
                job.fileName().toLocal8Bit().constData());
    return 0;
}
