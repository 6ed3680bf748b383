#ifndef VELKORA_PRINTERAPP_SERVERREACH_H
#define VELKORA_PRINTERAPP_SERVERREACH_H

// The subcommand on a command line and the server it reaches by the mainloop's local
// socket. PAPPL's mainloop starts a hidden private server of its own when a subcommand
// finds none, and lets a second server take the socket of one already running on the
// same state: here a subcommand says that no server runs, and a second server is
// refused.

#include <QtCore/QByteArray>
#include <QtCore/QVector>

namespace velkora {

// The first argument that is neither an option nor an option's value; null for none.
const char *subcommandOf(const QVector<char *> &args);

// Whether something takes connections on the local socket at path.
bool localSocketAccepts(const QByteArray &path);

// -1 to go on to the mainloop; else the line is said and this is the exit status.
int checkServerReach(const QVector<char *> &args);

} // namespace velkora

#endif
