/*
 * Gives the single name nl_langinfo reports for the current locale's character set.
 */
#include "systemCharset.h"

#include <langinfo.h>

namespace velkora {

QList<QByteArray> systemCharsetNames()
{
    return {QByteArray(::nl_langinfo(CODESET))};
}

} // namespace velkora
