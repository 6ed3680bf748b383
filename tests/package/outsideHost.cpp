// Loads the installed module by path with QLibrary, resolves the entries by name as a
// point-of-sale host does, and checks one text job's bytes and one image job's chunks.

#include <velkora9.h>

#include <QtCore/QLibrary>

#include <cstdio>

namespace {

int fail(const char *what)
{
    std::fprintf(stderr, "outside host: %s\n", what);
    return 1;
}

} // namespace

int main()
{
    QLibrary plugin(QStringLiteral(VELKORA9_MODULE));
    if (!plugin.load()) {
        std::fprintf(stderr, "outside host: cannot load %s: %s\n", VELKORA9_MODULE, qPrintable(plugin.errorString()));
        return 1;
    }
    const auto printTextData = reinterpret_cast<Velkora9PrintTextDataFunction>(plugin.resolve("printTextData"));
    const auto getSendBuffer = reinterpret_cast<Velkora9GetSendBufferFunction>(plugin.resolve("GetSendBuffer"));
    if (!printTextData || !getSendBuffer)
        return fail("the module lacks printTextData or GetSendBuffer");

    QVector<QByteArray> sendList;
    printTextData(QStringList{QString::fromUtf8("中文 A")}, sendList);
    const QVector<QByteArray> text{QByteArray("\xD6\xD0\xCE\xC4 A"), QByteArray("\r\n")};
    if (sendList != text)
        return fail("printTextData gave other bytes than GBK 'D6D0 CEC4 20 41' and CR LF");

    // Three raster row commands of 76 bytes, then the eight CR LF chunks of the feed.
    QImage picture(16, 3, QImage::Format_Mono);
    picture.fill(0);
    getSendBuffer(picture, sendList, picture.height(), picture.width());
    if (sendList.size() != 11 || sendList.first().size() != 76 || sendList.last() != QByteArray("\r\n"))
        return fail("GetSendBuffer gave other than 3 raster rows and 8 line breaks for a 16 x 3 picture");

    std::printf("outside host: %s loaded, text and image jobs as expected\n", VELKORA9_MODULE);
    return 0;
}
