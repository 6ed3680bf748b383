#include "serveLog.h"

#include "fileSystem.h"
#include "processControl.h"

#include <QtCore/QDateTime>
#include <QtCore/QMutex>

namespace velkora {

void serveLogLine(const QString &line)
{
    static QMutex oneAtATime;
    // A descriptor of its own: while a drawing writes its PNG, standard error itself
    // goes nowhere for a moment (libpng's complaints), and the log must not go with it.
    static const int log = unsilencedStandardError();
    const QByteArray text = QStringLiteral("%1 velkora-print serve: %2\n")
                                .arg(QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs), line)
                                .toLocal8Bit();
    const QMutexLocker lock(&oneAtATime);
    qint64 written = 0;
    writeAll(log, text.constData(), text.size(), written);
}

} // namespace velkora
