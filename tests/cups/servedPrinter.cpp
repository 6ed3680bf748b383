#include "servedPrinter.h"

ServedPrinter::ServedPrinter(const QString &folder) : folder(folder)
{
}

quint16 ServedPrinter::start()
{
    server = std::make_unique<Server>(QStringList{QStringLiteral("--dir"), folder, QStringLiteral("--listen"),
                                                  QStringLiteral("127.0.0.1:0")});
    return server->port();
}

bool ServedPrinter::waitForJobs(int count)
{
    return server && server->waitForSaved(count);
}
