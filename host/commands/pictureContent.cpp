#include "pictureContent.h"

#include "support/silencedStandardError.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtGui/QImageReader>

namespace velkora {

Outcome<bool> holdsPicture(const QString &file, const QString &name)
{
    if (QFileInfo(file).isDir())
        return Failure(ExitStatus::Input, QStringLiteral("cannot read %1: it is a folder").arg(name));
    QFile input(file);
    if (!input.open(QIODevice::ReadOnly))
        return Failure(ExitStatus::Input, QStringLiteral("cannot read %1: %2").arg(name, input.errorString()));
    // Signatures of three bytes and more do not begin a line of text: the picture
    // reader has the say on such a file, a damaged one too.
    const QByteArray head = input.peek(8);
    for (const char *signature : {"\x89PNG\r\n\x1a\n", "GIF8", "\xFF\xD8\xFF"}) {
        if (head.startsWith(signature))
            return true;
    }
    // Some format readers complain on standard error about what is not theirs.
    const SilencedStandardError quiet;
    const QByteArray format = QImageReader::imageFormat(&input);
    if (format.isEmpty())
        return false;
    // Some signatures are two letters ("BM", "P1 "), and a line of text may begin so;
    // a picture's header also gives its size.
    input.seek(0);
    return QImageReader(&input, format).size().isValid();
}

} // namespace velkora
