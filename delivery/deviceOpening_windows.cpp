#include "deviceOpening.h"

#include "devicePaths.h"
#include "support/systemError.h"

#include <QtCore/QDeadlineTimer>
#include <QtCore/QDir>

#include <windows.h>

namespace velkora {

// Overlapped, so that every write can be waited on for a time and cancelled. A named
// pipe whose every instance is taken is waited for, within timeoutMs.
Outcome<UniqueFd> openDeviceWithin(const QString &path, const QString &name, int timeoutMs)
{
    const QString native = QDir::toNativeSeparators(deviceOpenName(path));
    const auto *wide = reinterpret_cast<const wchar_t *>(native.utf16());
    const QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        UniqueFd device(CreateFileW(wide, GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_FLAG_OVERLAPPED, nullptr));
        if (device.isValid())
            return device;
        const DWORD error = GetLastError();
        // The system's "File not found." for a port says nothing of a port.
        if ((error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) && namesPort(path))
            return Failure(
                ExitStatus::Delivery,
                QStringLiteral("cannot write to %1: there is no port %2 on this computer").arg(name, path.toUpper()));
        if (error != ERROR_PIPE_BUSY)
            return Failure(ExitStatus::Delivery,
                           QStringLiteral("cannot write to %1: %2").arg(name, systemErrorText(int(error))));
        if (deadline.hasExpired() || !WaitNamedPipeW(wide, DWORD(qMax<qint64>(1, deadline.remainingTime()))))
            return Failure(ExitStatus::Delivery,
                           QStringLiteral("cannot write to %1: the pipe had no room for a writer within %2 ms")
                               .arg(name)
                               .arg(timeoutMs));
    }
}

} // namespace velkora
