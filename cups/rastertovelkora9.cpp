// rastertovelkora9: the CUPS filter for the velkora-9. It reads CUPS raster pages from
// the file its command line names, or from standard input, has the plug-in turn each
// page into the printer's job, and writes the job to standard output, from where CUPS
// carries it to the printer. Arguments, as CUPS passes them to every filter:
// job-id user title copies options [file].

#include "filterRun.h"
#include "jobOutput.h"
#include "modulePath.h"
#include "pageImage.h"
#include "pluginLoader.h"
#include "rasterSource.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

using namespace velkora;

namespace {

// The scheduler's standard arguments: job-id user title copies options, then the file.
const int argumentsWithoutFile = 6;

Failure readFailure(const RasterSource &source, const Failure &fallback)
{
    if (source.readError().isEmpty())
        return fallback;
    return Failure(ExitStatus::Input, QStringLiteral("cannot read %1: %2").arg(source.name(), source.readError()));
}

// The page's raster row commands (the send list's first rows chunks), unless a stop
// comes first, and then, in any case, its paper feed (the rest), so the paper leaves
// the printer as a page. True when every row went out.
Outcome<bool> writePage(JobOutput &output, const QVector<QByteArray> &sendList, int rows)
{
    int row = 0;
    for (; row < rows && !stopRequested(); ++row) {
        const Outcome<Done> added = output.add(sendList.at(row));
        if (added.failed())
            return added.failure();
    }
    for (int i = rows; i < sendList.size(); ++i) {
        const Outcome<Done> added = output.add(sendList.at(i));
        if (added.failed())
            return added.failure();
    }
    const Outcome<Done> flushed = output.flush();
    if (flushed.failed())
        return flushed.failure();
    return row == rows;
}

// Each page whole before any of it goes out: a page cut short prints nothing. A stop
// ends the job at the next chunk; pagesDone counts the pages wholly written.
Outcome<Done> printPages(RasterSource &source, Velkora9GetSendBufferFunction getSendBuffer, int &pagesDone)
{
    int page = 0;
    cups_page_header2_t header;
    JobOutput output;
    while (!stopRequested() && cupsRasterReadHeader2(source.raster(), &header)) {
        ++page;
        const Outcome<PageFormat> format = checkPageFormat(header, page);
        if (format.failed())
            return format.failure();
        reportInfo(QStringLiteral("Printing page %1").arg(page));
        reportDebug(QStringLiteral("page %1: %2 x %3 dots, colour space %4")
                        .arg(page)
                        .arg(format.value().width)
                        .arg(format.value().height)
                        .arg(format.value().colorSpace));
        reportPageProgress(0);
        Outcome<QByteArray> rows = readHeadRows(source.raster(), format.value(), page);
        if (stopRequested())
            return done;
        if (rows.failed())
            return readFailure(source, rows.failure());
        source.markPageEnd();

        QImage image = headImage(rows.value());
        QVector<QByteArray> sendList;
        getSendBuffer(image, sendList, image.height(), image.width());
        const Outcome<bool> written = writePage(output, sendList, image.height());
        if (written.failed())
            return written.failure();
        if (!written.value())
            return done;
        pagesDone = page;
        reportPageProgress(100);
        reportPagePrinted(page);
    }
    if (stopRequested())
        return done;
    if (page == 0)
        return readFailure(
            source,
            Failure(ExitStatus::Input,
                    QStringLiteral("%1 holds no raster page: its first page header is missing or not one CUPS reads")
                        .arg(source.name())));
    if (!source.endedAtPageEnd())
        return readFailure(
            source, Failure(ExitStatus::Input,
                            QStringLiteral("%1 goes on after page %2 with bytes that are not a page header CUPS reads")
                                .arg(source.name())
                                .arg(page)));
    reportDebug(QStringLiteral("%1 pages printed").arg(page));
    return done;
}

Outcome<Done> run(int argc, char **argv, int &pagesDone)
{
    if (argc != argumentsWithoutFile && argc != argumentsWithoutFile + 1)
        return Failure(ExitStatus::Usage,
                       QStringLiteral("usage: rastertovelkora9 job-id user title copies options [file]"));

    PluginLoader plugin;
    const Outcome<Done> loaded = loadModule(plugin);
    if (loaded.failed())
        return loaded;
    const Outcome<Velkora9GetSendBufferFunction> getSendBuffer = plugin.getSendBuffer();
    if (getSendBuffer.failed())
        return getSendBuffer.failure();

    int fd = STDIN_FILENO;
    QString name = QStringLiteral("standard input");
    if (argc == argumentsWithoutFile + 1) {
        name = QString::fromLocal8Bit(argv[argumentsWithoutFile]);
        fd = ::open(argv[argumentsWithoutFile], O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return Failure(ExitStatus::Input, QStringLiteral("cannot open %1: %2")
                                                  .arg(name, QString::fromLocal8Bit(std::strerror(errno))));
    }
    const Outcome<Done> printed = [&]() -> Outcome<Done> {
        RasterSource source(fd, name);
        if (!source.raster())
            return readFailure(source,
                               Failure(ExitStatus::Input, QStringLiteral("%1 is not a CUPS raster stream").arg(name)));
        return printPages(source, getSendBuffer.value(), pagesDone);
    }();
    if (fd != STDIN_FILENO)
        ::close(fd);
    return printed;
}

} // namespace

int main(int argc, char **argv)
{
    handleStopSignals();
    int pagesDone = 0;
    const Outcome<Done> printed = run(argc, argv, pagesDone);
    // As CUPS's own raster filters end a canceled job: a success once a page is out.
    if (stopRequested()) {
        reportDebug(stopSignalNumber() == SIGTERM ? QStringLiteral("stopped by SIGTERM: the job was canceled")
                                                  : QStringLiteral("stopped by SIGINT"));
        return pagesDone > 0 ? 0 : 1;
    }
    if (printed.failed()) {
        reportError(printed.failure());
        return int(printed.failure().status());
    }
    return 0;
}
