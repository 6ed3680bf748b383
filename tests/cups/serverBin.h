#ifndef VELKORA_TESTS_CUPS_SERVERBIN_H
#define VELKORA_TESTS_CUPS_SERVERBIN_H

// A server-bin folder as CUPS runs programs from: owned by root and writable by no one
// else, the system's filters, backends and helpers linked beside copies of the built
// filters and the module they load, readable by the user CUPS runs filters as.

#include <QtCore/QString>

// A folder the scheduler's user can enter and read, as a temporary folder is not.
bool openToAll(const QString &folder);

// Lays it out in folder (made if missing); an empty string when done, else why not.
QString layOutServerBin(const QString &folder);

#endif
