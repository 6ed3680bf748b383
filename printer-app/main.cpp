// velkora-printer-app: the velkora-9 as an IPP Everywhere printer, on PAPPL. Its command
// line is the one PAPPL's printer applications share (server, add, submit, jobs,
// status, shutdown, ...), with --home DIR in front for a server of one's own.

#include "appSystem.h"
#include "commandLine.h"
#include "receiptDriver.h"

#include <pappl/pappl.h>

#include <QtCore/QCoreApplication>

#include <cstdio>
#include <cstring>

using namespace velkora;

namespace {

void showUsage(void *)
{
    std::puts("Options of velkora-printer-app, before the subcommand:\n"
              "  --home DIR             keep the state file, the spool and the socket in DIR\n"
              "Settings of server (-o NAME=VALUE):\n"
              "  server-port=N          the IPP port (8631)\n"
              "  listen-hostname=HOST   the address to listen on (localhost; * for all)\n"
              "  spool-directory=DIR    where jobs wait\n"
              "  log-file=FILE, log-level=LEVEL, auth-service=PAM-SERVICE, admin-group=GROUP\n"
              "  tls-credentials=DIR, tls-name=NAME\n"
              "                         serve DIR/NAME.crt and DIR/NAME.key; plain requests only on loopback\n"
              "  print-users=FILE       NAME:HASH lines: who may print from another machine\n"
              "  max-pixels=N           the most pixels a picture may have (100000000)\n"
              "  max-length=METRES      the most paper one job may take (10)\n"
              "  max-line-bytes=N       the longest text line (1048576)\n"
              "  write-timeout=SECONDS  how long a network printer may take no data (30)");
}

} // namespace

int main(int argc, char **argv)
{
    QVector<char *> args(argv, argv + argc);
    const Outcome<QString> home = takeHome(args);
    if (home.failed()) {
        std::fprintf(stderr, "velkora-printer-app: %s\n", home.failure().message().toLocal8Bit().constData());
        return int(home.failure().status());
    }
    // The module's loader finds it from the executable's folder.
    int qtArgc = 1;
    QCoreApplication application(qtArgc, argv);

    if (isDevicesSubcommand(args))
        return listDevices(args);
    const int unreached = checkServerReach(args);
    if (unreached >= 0)
        return unreached;

    QList<QByteArray> quotedSettings;
    quoteTextSettings(args, quotedSettings);
    QString homeFolder = home.value();
    args.append(nullptr);
    return papplMainloop(args.size() - 1, args.data(), VELKORA_VERSION, appFooterHtml, 1, receiptDrivers,
                         receiptDriverFor, setUpReceiptDriver, nullptr, nullptr, createAppSystem, showUsage,
                         &homeFolder);
}
