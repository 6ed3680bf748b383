#include "serveLog.h"

#include <QtCore/QDateTime>

#include <cstdio>
#include <mutex>

namespace velkora {

void serveLogLine(const QString &line)
{
    static std::mutex oneAtATime;
    const QByteArray text = QStringLiteral("%1 velkora-print serve: %2\n")
                                .arg(QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs), line)
                                .toLocal8Bit();
    const std::lock_guard<std::mutex> lock(oneAtATime);
    std::fwrite(text.constData(), 1, size_t(text.size()), stderr);
    std::fflush(stderr);
}

} // namespace velkora
