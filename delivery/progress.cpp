#include "progress.h"
#include "messageWords.h"

#include "terminalInput.h"

#include <QtCore/QLocale>
#include <QtCore/QString>

namespace velkora {

namespace {

// Short jobs go by without a line; a shown line changes a few times a second.
const qint64 quietStartMs = 1000;
const qint64 refreshMs = 200;

QString amount(qint64 bytes)
{
    return QLocale::c().formattedDataSize(bytes, 1, QLocale::DataSizeSIFormat);
}

} // namespace

Progress::Progress(qint64 chunks, qint64 bytes, const QString &paperLength, bool on)
    : totalChunks(chunks)
    , totalBytes(bytes)
    , paper(paperLength)
    , enabled(on)
{
    clock.start();
}

Progress::~Progress()
{
    end();
}

void Progress::end()
{
    if (shown)
        std::fputs("\n", stderr);
    shown = false;
}

bool Progress::wanted(bool quiet)
{
    return !quiet && standardErrorIsTerminal();
}

void Progress::sent(qint64 chunks, qint64 bytes)
{
    if (!enabled)
        return;
    const qint64 now = clock.elapsed();
    if (now < quietStartMs || (now - shownAtMs < refreshMs && chunks < totalChunks))
        return;
    shownAtMs = now;
    show(chunks, bytes);
}

void Progress::show(qint64 chunks, qint64 bytes)
{
    const qint64 elapsedMs = qMax<qint64>(1, clock.elapsed());
    const QString line = QStringLiteral("\rsent %1 of %2, %3 of %4, %5/s, %6 of paper\033[K")
                             .arg(chunks)
                             .arg(counted(totalChunks, "chunk", "chunks"))
                             .arg(amount(bytes), amount(totalBytes), amount(bytes * 1000 / elapsedMs), paper);
    std::fputs(line.toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
    shown = true;
}

} // namespace velkora
