/*
 * Puts a static help page at /addprinter when no DNS-SD daemon answers on its socket. The daemon
 * is looked for once, while the system is being set up, so one that starts or stops later changes
 * nothing until the server starts again.
 */
#include "appSystem.h"

#include "commandLine.h"

namespace velkora {

namespace {

bool showAddPrinterPage(pappl_client_t *client, void *)
{
    // The response's status and type go out before any HTML; when that fails, nothing more is
    // written to the client.
    if (!papplClientRespond(client, HTTP_STATUS_OK, nullptr, "text/html", 0, 0))
        return false;
    papplClientHTMLHeader(client, "Add Printer", 0);
    papplClientHTMLPuts(client,
                        "<div class=\"content\"><div class=\"row\"><div class=\"col-12\"><h1 class=\"title\">Add "
                        "Printer</h1>\n<p>No DNS-SD daemon (avahi-daemon) runs on this machine, so printers on the "
                        "network cannot be looked for here. Add a printer from the command line:</p>\n"
                        "<pre>velkora-printer-app add -d NAME -m velkora9_80mm -v socket://HOST:9100</pre>\n"
                        "<p>The device may also be <code>serial:/dev/ttyUSB0?baud=115200&amp;flow=rtscts</code> "
                        "or a <code>usb://</code> URI that <code>velkora-printer-app devices</code> lists.</p>\n"
                        "</div></div></div>\n");
    papplClientHTMLFooter(client);
    return true;
}

} // namespace

void addPrinterPageWithoutDnsSd(pappl_system_t *system)
{
    if (!dnsSdDaemonRuns())
        papplSystemAddResourceCallback(system, "/addprinter", "text/html", showAddPrinterPage, nullptr);
}

} // namespace velkora
