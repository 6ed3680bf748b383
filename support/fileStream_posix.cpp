/*
 * Opens a file by its name in the toolkit's 8-bit file encoding.
 */
#include "fileStream.h"

#include <QtCore/QFile>

namespace velkora {

std::FILE *openForReading(const QString &path)
{
    return std::fopen(QFile::encodeName(path).constData(), "rb");
}

} // namespace velkora
