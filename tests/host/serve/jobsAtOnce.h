#ifndef VELKORA_TESTS_JOBSATONCE_H
#define VELKORA_TESTS_JOBSATONCE_H

// Many clients of the virtual printer at once, each sending one job on a connection of
// its own, as hosts on a busy network do.

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QVector>

// Job number n: a line of text that names it, then n % 40 dot lines, every tenth one
// long enough to arrive in many pieces.
QByteArray numberedJob(int n);

// Job i goes to ports[i % ports.size()] on 127.0.0.1; every connection is made before
// any job is sent. True when every job went out whole and its connection closed.
bool sendAtOnce(const QVector<quint16> &ports, const QList<QByteArray> &jobs);

// The jobs saved in folder as NNNNNN.bin, in the order of their bytes.
QList<QByteArray> savedJobs(const QString &folder);

#endif
