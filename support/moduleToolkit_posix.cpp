#include "moduleToolkit.h"

namespace velkora {

QString missingLibrary(const QString &)
{
    return QString();
}

} // namespace velkora
