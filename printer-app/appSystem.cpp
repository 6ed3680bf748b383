/*
 * Builds the server's PAPPL system from its -o options. createAppSystem first settles everything
 * that can be wrong in the settings (limits, module, access, spool, port), so that such a failure
 * returns null before any system exists; a failure to listen has to delete the system again. Then
 * it hands PAPPL the driver, the document callbacks and the filters, sends the toolkit's messages
 * to the system's log, and last sets up the saved state and the handling of stops.
 */
#include "appSystem.h"

#include "appLimits.h"
#include "jobFilters.h"
#include "printAccess.h"
#include "receiptDriver.h"
#include "deviceSending.h"

#include <QtCore/QFile>

#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace velkora {

const char appFooterHtml[] = "velkora-9 receipt printer application " VELKORA_VERSION;

namespace {

const char appName[] = "velkora-printer-app";
const int defaultPort = 8631;

// The largest picture PAPPL's own readers would take, were a document to reach them.
const int readerMostDots = 16384;

void sayFailure(const QString &message)
{
    std::fprintf(stderr, "%s: %s\n", appName, message.toLocal8Bit().constData());
}

const char *option(const char *name, int optionCount, cups_option_t *options)
{
    return cupsGetOption(name, optionCount, options);
}

// A missing or unknown name gives the warn level without a complaint, so a misspelt log-level does
// not keep the server from starting.
pappl_loglevel_t logLevel(const char *name)
{
    struct Level
    {
        const char *name;
        pappl_loglevel_t level;
    };
    static const Level levels[] = {
        {"fatal", PAPPL_LOGLEVEL_FATAL}, {"error", PAPPL_LOGLEVEL_ERROR}, {"warn", PAPPL_LOGLEVEL_WARN},
        {"info", PAPPL_LOGLEVEL_INFO},   {"debug", PAPPL_LOGLEVEL_DEBUG},
    };
    for (const Level &level : levels)
        if (name && std::strcmp(name, level.name) == 0)
            return level.level;
    return PAPPL_LOGLEVEL_WARN;
}

// The toolkit's message handler takes no data pointer of its own, so the system it logs to is kept
// here.
pappl_system_t *loggingSystem = nullptr;

// The toolkit's warnings (a file it cannot open, a picture it cannot read) belong in
// the server's log with its own lines, not on the standard error of a service.
void logToolkitMessage(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    const pappl_loglevel_t level = type == QtDebugMsg || type == QtInfoMsg ? PAPPL_LOGLEVEL_DEBUG
                                   : type == QtWarningMsg                  ? PAPPL_LOGLEVEL_WARN
                                                                           : PAPPL_LOGLEVEL_ERROR;
    // The message goes in as an argument, not as the format, so a percent sign in a file name is
    // not read as a conversion.
    papplLog(loggingSystem, level, "%s", message.toUtf8().constData());
}

bool isLoopback(const char *listen)
{
    static const char *const names[] = {"127.0.0.1", "localhost", "::1"};
    for (const char *name : names)
        if (std::strcmp(listen, name) == 0)
            return true;
    return false;
}

} // namespace

pappl_system_t *createAppSystem(int optionCount, cups_option_t *options, void *homeData)
{
    // homeData has to point to a QString, empty when no home was given; it is read without a null
    // check.
    const QString &home = *static_cast<const QString *>(homeData);
    const Outcome<AppLimits> limits = appLimitsFrom(optionCount, options);
    if (limits.failed()) {
        sayFailure(limits.failure().message());
        return nullptr;
    }
    setAppLimits(limits.value());
    const Outcome<Done> loaded = loadReceiptPlugin();
    if (loaded.failed()) {
        sayFailure(loaded.failure().message());
        return nullptr;
    }
    const Outcome<PrintAccess> access = printAccessFrom(optionCount, options);
    if (access.failed()) {
        sayFailure(access.failure().message());
        return nullptr;
    }
    // Without the option decodeName gets null and gives an empty string, which spoolFolder takes
    // as not given.
    const Outcome<QString> spool = spoolFolder(home,
                                               QFile::decodeName(option("spool-directory", optionCount, options)));
    if (spool.failed()) {
        sayFailure(spool.failure().message());
        return nullptr;
    }

    int port = defaultPort;
    if (const char *value = option("server-port", optionCount, options)) {
        bool ok = false;
        port = QString::fromLatin1(value).toInt(&ok);
        // "80x" fails in toInt, while "70000" converts and is caught by the range.
        if (!ok || port < 1 || port > 65535) {
            sayFailure(QStringLiteral("-o server-port=%1: give a port from 1 to 65535").arg(QLatin1String(value)));
            return nullptr;
        }
    }
    // Loopback unless told otherwise; "*" for every address.
    const char *given = option("listen-hostname", optionCount, options);
    const char *listen = given ? given : "127.0.0.1";
    const char *authService = option("auth-service", optionCount, options);
    // Named, so that the bytes behind constData() live through the call that takes them.
    const QByteArray spoolPath = QFile::encodeName(spool.value());
    pappl_soptions_t systemOptions = PAPPL_SOPTIONS_MULTI_QUEUE | PAPPL_SOPTIONS_WEB_INTERFACE | PAPPL_SOPTIONS_WEB_LOG
                                     | PAPPL_SOPTIONS_WEB_SECURITY;
    // On loopback nothing leaves the machine, and a client there is offered no ipps URI,
    // unless the server is given a certificate of its own.
    if (isLoopback(listen) && !access.value().tls())
        systemOptions |= PAPPL_SOPTIONS_NO_TLS;
    // An empty spool path is passed as null, which leaves the choice of folder to PAPPL.
    pappl_system_t *system = papplSystemCreate(systemOptions, appName, port, "_print,_universal",
                                               spoolPath.isEmpty() ? nullptr : spoolPath.constData(),
                                               option("log-file", optionCount, options),
                                               logLevel(option("log-level", optionCount, options)), authService,
                                               access.value().tls());
    if (!system) {
        sayFailure(QStringLiteral("cannot create the printer system"));
        return nullptr;
    }
    if (!papplSystemAddListeners(system, listen)) {
        sayFailure(QStringLiteral("cannot listen on %1 port %2").arg(QLatin1String(listen)).arg(port));
        papplSystemDelete(system);
        return nullptr;
    }
    // IPv6's loopback as well, where the machine has one.
    if (!given)
        papplSystemAddListeners(system, "::1");
    if (const char *group = option("admin-group", optionCount, options))
        papplSystemSetAdminGroup(system, group);
    applyPrintAccess(system, access.value());
    papplSystemSetFooterHTML(system, appFooterHtml);
    papplSystemSetMaxImageSize(system, size_t(limits.value().maxPixels), readerMostDots, readerMostDots);
    // The 1 is the number of entries PAPPL reads from receiptDrivers; a further driver needs it
    // raised too.
    papplSystemSetPrinterDrivers(system, 1, receiptDrivers, receiptDriverFor, nullptr, setUpReceiptDriver, nullptr);
    papplSystemSetMIMECallback(system, documentFormatOf, nullptr);
    papplSystemSetDocumentCheckCallback(system, checkDocument, nullptr);
    papplSystemAddMIMEFilter(system, "image/png", jobFileFormat, filterPicture, nullptr);
    papplSystemAddMIMEFilter(system, "image/jpeg", jobFileFormat, filterPicture, nullptr);
    papplSystemAddMIMEFilter(system, "text/plain", jobFileFormat, filterText, nullptr);
    // PDF is taken only if the renderer can be run at this moment; one installed later counts from
    // the next start. The :: is needed because the local variable access hides the function.
    if (::access(pdfRenderer, X_OK) == 0)
        papplSystemAddMIMEFilter(system, "application/pdf", jobFileFormat, filterPdf, nullptr);
    // Set before the handler is installed, since the handler may be called from then on and logs
    // through this pointer.
    loggingSystem = system;
    qInstallMessageHandler(logToolkitMessage);
    addSerialScheme();
    addPrinterPageWithoutDnsSd(system);
    // Loads the saved printers, so it comes after the driver callbacks and the serial scheme that
    // those printers may need.
    keepServerState(system);
    takeServerStops(system);
    return system;
}

} // namespace velkora
