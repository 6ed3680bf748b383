#ifndef VELKORA_PRINTERAPP_SENTRECORD_H
#define VELKORA_PRINTERAPP_SENTRECORD_H

// What of a job reached the printer whole, kept beside the state file: a job that was
// printing when the server ended is queued again at the next start, and its send
// lists (its pages) that the printer had taken whole are then not sent a second time.
// One small file a printer, holding the job and how many of its send lists went out.

#include <pappl/pappl.h>

#include <QtCore/QByteArray>

namespace velkora {

// Where the records go: beside the server's state file.
void setSentRecordBase(const QByteArray &stateFile);

// Whether the job's next send list went out whole before the server last ended; each
// call stands for the job's next send list, in order.
bool nextSendListWasSent(pappl_job_t *job);

// The job's current send list has gone out whole.
void recordSendListSent(pappl_job_t *job);

} // namespace velkora

#endif
