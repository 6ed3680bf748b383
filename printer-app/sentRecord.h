#ifndef VELKORA_PRINTERAPP_SENTRECORD_H
#define VELKORA_PRINTERAPP_SENTRECORD_H

// What of a job has gone to the printer, its send lists (its pages) in order. Kept
// beside the state file: a job that was printing when the server ended is queued
// again at the next start, and the send lists the printer had taken whole are then
// not sent a second time (one small file a printer, holding the job and how many of
// its send lists went out). Counted in memory: the paper the job has taken so far.

#include <pappl/pappl.h>

#include <QtCore/QByteArray>
#include <QtCore/QtGlobal>

namespace velkora {

// Where the records go: beside the server's state file.
void setSentRecordBase(const QByteArray &stateFile);

// Whether the job's next send list went out whole before the server last ended; each
// call stands for the job's next send list, in order.
bool nextSendListWasSent(pappl_job_t *job);

// The job's current send list has gone out whole.
void recordSendListSent(pappl_job_t *job);

// The paper the job takes with its next send list (dots of it), counting the send
// lists before it in this run: a job of many pages is held to -o max-length as a whole.
qint64 jobPaperWith(pappl_job_t *job, qint64 dots);

} // namespace velkora

#endif
