/*
 * Searches an SVG document for its first text element without holding it whole. svgHoldsText picks
 * the gzip or the plain reader by the first two bytes, and either one hands pieces of up to 64 KiB
 * to a single TextSearch until it answers something other than readOn or the device gives no more.
 * The search moves the device forward, so a caller that wants the document again has to go back
 * itself.
 */
#include "pictureFile.h"

#include <QtCore/QXmlStreamReader>

#include <zlib.h>

namespace velkora {

namespace {

const int pieceBytes = 64 * 1024;

// The elements that the toolkit draws as text.
class TextSearch
{
public:
    enum Found { text, none, readOn };

    Found add(const QByteArray &piece)
    {
        xml.addData(piece);
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement()
                && (xml.name() == QLatin1String("text") || xml.name() == QLatin1String("textArea")))
                return text;
        }
        // Running out of data in mid-document also ends the loop as an error, but one that the
        // next addData() mends; other errors and a finished document give none.
        return xml.error() == QXmlStreamReader::PrematureEndOfDocumentError ? readOn : none;
    }

private:
    QXmlStreamReader xml;
};

bool plainHoldsText(QIODevice &device)
{
    TextSearch search;
    for (;;) {
        const QByteArray piece = device.read(pieceBytes);
        if (piece.isEmpty())
            return false;
        const TextSearch::Found found = search.add(piece);
        if (found != TextSearch::readOn)
            return found == TextSearch::text;
    }
}

// zlib reads gzip's own header with 16 added to its window bits.
bool gzipHoldsText(QIODevice &device)
{
    z_stream stream = {};
    if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK)
        return false;
    TextSearch search;
    QByteArray compressed;
    QByteArray inflated(pieceBytes, Qt::Uninitialized);
    TextSearch::Found found = TextSearch::readOn;
    for (int status = Z_OK; found == TextSearch::readOn && status == Z_OK;) {
        // next_in points into compressed, so that array is replaced only once zlib has used up all
        // of it.
        if (stream.avail_in == 0) {
            compressed = device.read(pieceBytes);
            if (compressed.isEmpty())
                break;
            stream.next_in = reinterpret_cast<Bytef *>(compressed.data());
            stream.avail_in = uInt(compressed.size());
        }
        stream.next_out = reinterpret_cast<Bytef *>(inflated.data());
        stream.avail_out = uInt(inflated.size());
        status = inflate(&stream, Z_NO_FLUSH);
        // Only the filled part is searched: with 1536 bytes of avail_out left, that is 65536 -
        // 1536 = 64000 bytes.
        if (status == Z_OK || status == Z_STREAM_END)
            found = search.add(inflated.left(inflated.size() - int(stream.avail_out)));
    }
    inflateEnd(&stream);
    return found == TextSearch::text;
}

} // namespace

bool svgHoldsText(QIODevice &device)
{
    return device.peek(2) == QByteArray("\x1F\x8B") ? gzipHoldsText(device) : plainHoldsText(device);
}

} // namespace velkora
