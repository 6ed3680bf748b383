#ifndef VELKORA_HOST_SERVE_JOBNAMES_H
#define VELKORA_HOST_SERVE_JOBNAMES_H

// How the virtual printer names a job's files in its folder: NNNNNN.receiving while it
// arrives, then NNNNNN.bin or NNNNNN.partial.bin with its drawing beside it.

#include <QtCore/QDir>
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace velkora {

QString jobName(int number);
QString receivingName(int number);
// Every name a job of this number may take; a number is free when none of them is there.
QStringList namesOf(int number);
// Numbering goes on after the jobs already in the folder, so a restart overwrites none.
int firstFreeNumber(const QDir &folder);
// The number of NNNNNN.receiving, or 0 for any other name.
int receivingNumber(const QString &name);

} // namespace velkora

#endif
