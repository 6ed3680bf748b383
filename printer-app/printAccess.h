#ifndef VELKORA_PRINTERAPP_PRINTACCESS_H
#define VELKORA_PRINTERAPP_PRINTACCESS_H

// Who may print, and over what. -o tls-credentials=DIR -o tls-name=NAME: the server
// presents DIR/NAME.crt (the certificate, then the certificates that signed it) with
// the key DIR/NAME.key, and answers a plain request from another machine with 426
// Upgrade Required. -o print-users=FILE: a job from another machine needs one of the
// users of FILE (lines NAME:HASH, the hash a salted crypt(3) one, yescrypt, bcrypt or
// SHA-crypt) with its secret, by HTTP Basic over that TLS; loopback and the local
// socket print without one. Administration stays PAPPL's (auth-service, admin-group).

#include "outcome.h"

#include <pappl/pappl.h>

#include <QtCore/QByteArray>
#include <QtCore/QHash>
#include <QtCore/QString>

namespace velkora {

struct PrintAccess
{
    QString credentialsFolder;
    QByteArray tlsName;
    // Each user's crypt(3) hash; empty: anyone may print.
    QHash<QByteArray, QByteArray> users;

    bool tls() const { return !tlsName.isEmpty(); }
};

// The options read and checked: the certificate and key load together, every line of
// the users file is a user and a hash of a kind that is salted and slow.
Outcome<PrintAccess> printAccessFrom(int optionCount, cups_option_t *options);

// Before the system runs: its credentials and the check of who prints.
void applyPrintAccess(pappl_system_t *system, const PrintAccess &access);

} // namespace velkora

#endif
