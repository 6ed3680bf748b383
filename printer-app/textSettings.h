#ifndef VELKORA_PRINTERAPP_TEXTSETTINGS_H
#define VELKORA_PRINTERAPP_TEXTSETTINGS_H

// The printer's text settings on the command line (printer-location,
// printer-organization, printer-organizational-unit). PAPPL's mainloop splits an -o
// argument at its spaces into NAME=VALUE pairs, so that -o printer-location='Front
// counter', as the shell hands it over, would set the location to "Front" and add an
// option "counter": a text setting's value here runs to the end of its -o argument.

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QVector>

namespace velkora {

// Quotes the value of each -o argument in args that gives a text setting, unless it is
// quoted already; the new arguments are kept in storage, which must outlive args.
void quoteTextSettings(QVector<char *> &args, QList<QByteArray> &storage);

} // namespace velkora

#endif
