#ifndef VELKORA_PRINTERAPP_COMMANDLINE_H
#define VELKORA_PRINTERAPP_COMMANDLINE_H

// The command line before PAPPL's mainloop takes it: the subcommands and settings
// this application answers or mends itself (serverReach.cpp, deviceListing.cpp,
// textSettings.cpp).

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QVector>

namespace velkora {

// The subcommand on a command line and the server it reaches by the mainloop's local
// socket. PAPPL's mainloop starts a hidden private server of its own when a subcommand
// finds none, and lets a second server take the socket of one already running on the
// same state: here a subcommand says that no server runs, and a second server is
// refused.

// The first argument that is neither an option nor an option's value; null for none.
const char *subcommandOf(const QVector<char *> &args);

// Whether something takes connections on the local socket at path.
bool localSocketAccepts(const QByteArray &path);

// -1 to go on to the mainloop; else the line is said and this is the exit status.
int checkServerReach(const QVector<char *> &args);

// The devices subcommand. PAPPL's own looks for network printers through the DNS-SD
// daemon and aborts where none runs: without one, this says so and lists the rest.

// Whether avahi-daemon takes connections on its socket.
bool dnsSdDaemonRuns();

bool isDevicesSubcommand(const QVector<char *> &args);
int listDevices(const QVector<char *> &args);

// The printer's text settings on the command line (printer-location,
// printer-organization, printer-organizational-unit). PAPPL's mainloop splits an -o
// argument at its spaces into NAME=VALUE pairs, so that -o printer-location='Front
// counter', as the shell hands it over, would set the location to "Front" and add an
// option "counter": a text setting's value here runs to the end of its -o argument.

// Quotes the value of each -o argument in args that gives a text setting, unless it is
// quoted already; the new arguments are kept in storage, which must outlive args.
void quoteTextSettings(QVector<char *> &args, QList<QByteArray> &storage);

} // namespace velkora

#endif
