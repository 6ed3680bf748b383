#include "systemError.h"

#include <windows.h>

namespace velkora {

QString lastSystemError()
{
    return systemErrorText(int(GetLastError()));
}

QString systemErrorText(int error)
{
    wchar_t *text = nullptr;
    const DWORD length = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM
                                            | FORMAT_MESSAGE_IGNORE_INSERTS,
                                        nullptr, DWORD(error), 0, reinterpret_cast<wchar_t *>(&text), 0, nullptr);
    QString reason = length > 0 ? QString::fromWCharArray(text, int(length)).trimmed()
                                : QStringLiteral("system error %1").arg(error);
    LocalFree(text);
    // The system's sentences end in a full stop; the messages go on after them.
    if (reason.endsWith(QLatin1Char('.')))
        reason.chop(1);
    return reason;
}

} // namespace velkora
