/*
 * Names the active ANSI code page, a usual name from the table going first.
 */
#include "systemCharset.h"

#include <windows.h>

namespace velkora {

QList<QByteArray> systemCharsetNames()
{
    const UINT page = ::GetACP();
    // The code pages whose usual name is not windows-N.
    const struct
    {
        UINT page;
        const char *name;
    } named[] = {{936, "GBK"}, {932, "Shift_JIS"}, {949, "EUC-KR"}, {950, "Big5"}, {65001, "UTF-8"}};
    QList<QByteArray> names;
    for (const auto &known : named)
        if (known.page == page)
            names.append(known.name);
    // 936 gives GBK, windows-936, CP936; 1252, not in the table, gives windows-1252 and CP1252.
    names << "windows-" + QByteArray::number(page) << "CP" + QByteArray::number(page);
    return names;
}

} // namespace velkora
