#include "servedPrinter.h"

#include <QtCore/QRegularExpression>

namespace {

// A bound for a server that hangs, not a measure of speed.
const int hungMs = 60000;

} // namespace

ServedPrinter::ServedPrinter(const QString &folder) : folder(folder)
{
}

ServedPrinter::~ServedPrinter()
{
    if (process.state() != QProcess::NotRunning) {
        process.terminate();
        if (!process.waitForFinished(hungMs))
            process.kill();
        process.waitForFinished();
    }
}

quint16 ServedPrinter::start()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // It draws every job it receives; no display needed for that.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(environment);
    process.setReadChannel(QProcess::StandardError);
    process.start(QStringLiteral(VELKORA_PRINT_PATH), {QStringLiteral("serve"), QStringLiteral("--dir"), folder,
                                                       QStringLiteral("--listen"), QStringLiteral("127.0.0.1:0")});
    if (!waitFor(QStringLiteral("listening on "), 1))
        return 0;
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("listening on 127\\.0\\.0\\.1:(\\d+)")).match(text);
    return quint16(match.captured(1).toUInt());
}

bool ServedPrinter::waitForJobs(int count)
{
    // A job cut off is logged "cut off after N bytes: why; saved as NNNNNN.partial.bin".
    return waitFor(QStringLiteral(" bytes; saved as "), count);
}

bool ServedPrinter::waitFor(const QString &line, int count)
{
    while (text.count(line) < count) {
        if (!process.waitForReadyRead(hungMs) && process.bytesAvailable() == 0)
            return false;
        text += QString::fromUtf8(process.readAllStandardError());
    }
    return true;
}
