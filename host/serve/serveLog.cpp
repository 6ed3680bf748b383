#include "serveLog.h"

#include <QtCore/QDateTime>

#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <unistd.h>

namespace velkora {

void serveLogLine(const QString &line)
{
    static std::mutex oneAtATime;
    // A descriptor of its own: while a drawing writes its PNG, standard error itself
    // goes nowhere for a moment (libpng's complaints), and the log must not go with it.
    static const int log = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
    const QByteArray text = QStringLiteral("%1 velkora-print serve: %2\n")
                                .arg(QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs), line)
                                .toLocal8Bit();
    const std::lock_guard<std::mutex> lock(oneAtATime);
    const int descriptor = log >= 0 ? log : STDERR_FILENO;
    for (qint64 written = 0; written < text.size();) {
        const ssize_t count = ::write(descriptor, text.constData() + written, size_t(text.size() - written));
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return;
        written += count;
    }
}

} // namespace velkora
