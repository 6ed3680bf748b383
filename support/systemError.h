#ifndef VELKORA_SUPPORT_SYSTEMERROR_H
#define VELKORA_SUPPORT_SYSTEMERROR_H

// The system's reason for the call that just failed, as a sentence: errno on POSIX,
// GetLastError() on Windows.

#include <QtCore/QString>

namespace velkora {

QString lastSystemError();
// The reason for one error number of the system's.
QString systemErrorText(int error);

} // namespace velkora

#endif
