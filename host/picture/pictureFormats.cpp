#include "pictureFormats.h"

#include <QtCore/QStringList>
#include <QtGui/QImageReader>

namespace velkora {

QString supportedPictureFormats()
{
    QStringList formats;
    for (const QByteArray &format : QImageReader::supportedImageFormats())
        formats.append(QString::fromLatin1(format).toLower());
    formats.sort();
    formats.removeDuplicates();
    return formats.join(QStringLiteral(", "));
}

} // namespace velkora
