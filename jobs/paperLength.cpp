#include "paperLength.h"

#include "printerBytes.h"

namespace velkora {

QString paperMetres(qint64 dots)
{
    const double metres = double(dots) / dotsPerMetre;
    return QStringLiteral("%1 m").arg(metres, 0, 'f', metres < 1 ? 2 : 1);
}

} // namespace velkora
