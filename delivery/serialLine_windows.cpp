#include "serialLine.h"

#include <windows.h>

namespace velkora {

// A port is a name of the system's, not a file to look at: its opening says what it is.
// A path of Linux's is refused here, since no port of Windows has that name.
Outcome<Done> checkSerialPort(const QString &port)
{
    if (port.startsWith(QLatin1Char('/')))
        return Failure(ExitStatus::Usage,
                       QStringLiteral("serial:%1: a Linux device; on Windows a serial port is COM3").arg(port));
    return done;
}

qint64 bytesQueuedForLine(qintptr handle)
{
    DWORD errors = 0;
    COMSTAT state = {};
    return ClearCommError(reinterpret_cast<HANDLE>(handle), &errors, &state) ? qint64(state.cbOutQue) : 0;
}

} // namespace velkora
