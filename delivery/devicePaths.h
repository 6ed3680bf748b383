#ifndef VELKORA_DELIVERY_DEVICEPATHS_H
#define VELKORA_DELIVERY_DEVICEPATHS_H

// Which --to names a printer device, as the system names devices: files under /dev on
// POSIX; COM1, LPT1, NUL or \\.\NAME on Windows. The build takes devicePaths_posix.cpp or
// devicePaths_windows.cpp.

#include "support/outcome.h"

#include <QtCore/QString>

namespace velkora {

// The devices --to takes, as the help gives them: "a device such as /dev/usb/lp0,
// serial:/dev/ttyUSB0?..." on POSIX, Windows' ports there.
QString deviceExamples();

// Whether path is one of the system's port names (COM3, LPT1): never on POSIX.
bool namesPort(const QString &path);

// Whether path names a device by its form alone, there or not (its opening says):
// never on POSIX, where a device is a file and what is there tells.
bool namesDeviceByForm(const QString &path);

// For a path that is not there: the failure for one that names a device (a printer
// unplugged or switched off: a file made in its place would print nothing), or for
// one in the other system's form (/dev/... on Windows); none for a path that may be
// a new file.
Outcome<Done> refuseMissingDevice(const QString &path);

// The name the system's open call takes: on Windows \\.\COM10 for COM10, since only
// COM1 to COM9 are known without it, and \\.\NUL for NUL.
QString deviceOpenName(const QString &path);

} // namespace velkora

#endif
