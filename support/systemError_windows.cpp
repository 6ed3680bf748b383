#include "systemError.h"

#include <winsock2.h>

#include <windows.h>

namespace velkora {

namespace {

struct NetworkWords
{
    int error;
    const char *words;
};

// The network's errors as a user reads them: the system's own sentences for them
// ("The specified network name is no longer available", "An existing connection was
// forcibly closed by the remote host") speak of shares and hosts, not of a printer's
// connection. Overlapped socket calls report the file system's codes (64 for a reset).
const NetworkWords networkWords[] = {
    {ERROR_NETNAME_DELETED, "the other end reset the connection"},
    {WSAECONNRESET, "the other end reset the connection"},
    {WSAECONNABORTED, "this computer gave up the connection (no answer from the other end)"},
    {ERROR_CONNECTION_ABORTED, "this computer gave up the connection (no answer from the other end)"},
    {WSAECONNREFUSED, "nothing takes connections on that port (connection refused)"},
    {ERROR_CONNECTION_REFUSED, "nothing takes connections on that port (connection refused)"},
    {WSAETIMEDOUT, "the other end stopped answering (timed out)"},
    {ERROR_SEM_TIMEOUT, "the other end stopped answering (timed out)"},
    {WSAEHOSTUNREACH, "no route to that address (host unreachable)"},
    {ERROR_HOST_UNREACHABLE, "no route to that address (host unreachable)"},
    {WSAENETUNREACH, "that network cannot be reached from here"},
    {ERROR_NETWORK_UNREACHABLE, "that network cannot be reached from here"},
    {WSAENETDOWN, "this computer's network is down"},
    {WSAENETRESET, "the connection broke while it was idle (network reset)"},
};

} // namespace

QString lastSystemError()
{
    return systemErrorText(int(GetLastError()));
}

QString systemErrorText(int error)
{
    for (const NetworkWords &known : networkWords)
        if (known.error == error)
            return QString::fromLatin1(known.words);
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
