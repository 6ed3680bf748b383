#ifndef VELKORA_PRINTERAPP_DEVICESENDING_H
#define VELKORA_PRINTERAPP_DEVICESENDING_H

// A send list carried to the printer's device, chunk by chunk, for a job PAPPL runs
// (deviceSending.cpp), and the serial: scheme that carries it down a serial line
// (serialDevice.cpp).

#include "failure.h"

#include <pappl/pappl.h>

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QVector>

namespace velkora {

// The job's paper held to -o max-length first; then every chunk in order. A
// cancelled job stops between two chunks (each a whole command of the printer) and
// the paper is fed out past the tear bar. False, with the job's message set, when
// the job is over the limit or the device fails; a cancelled job is no failure.
bool sendToDevice(pappl_job_t *job, pappl_device_t *device, const QVector<QByteArray> &sendList);

// The job's message and the log's line for a job that cannot print; false, for the
// callback to return.
bool refuseJob(pappl_job_t *job, const QString &message);
// The same for a failure, in the server's words (appWords).
bool refuseJob(pappl_job_t *job, const Failure &failure);

// The serial: device scheme, serial:/dev/ttyUSB0?baud=115200&flow=rtscts, written as
// velkora-print's --to takes it, carried by the host's serial transport.

void addSerialScheme();

// What is wrong with a serial: device URI a printer is added with (its form, or no
// such port), as velkora-print --to says it; empty for one that can work, and for
// other schemes.
QString serialUriProblem(const char *uri);

} // namespace velkora

#endif
