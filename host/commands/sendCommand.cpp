#include "commands.h"

#include "delivery/delivery.h"
#include "delivery/inputAsDestination.h"
#include "jobChunks.h"
#include "jobFiles.h"
#include "options.h"
#include "paperLimit.h"
#include "support/stopRequest.h"

#include <jobReader.h>
#include <paperRenderer.h>
#include <printerBytes.h>

#include <cmath>
#include <memory>

namespace velkora {

namespace {

// One byte array holds the job: well below the most one can hold.
const qint64 largestJobBytes = qint64(1) << 30;

struct SendOptions
{
    QStringList jobs;
    // Sent as they are, whatever the printer would make of them.
    bool raw = false;
    PrintOptions print;
};

Outcome<SendOptions> sendOptions(const QCommandLineParser &parser)
{
    SendOptions options;
    options.jobs = commandArguments(parser);
    if (options.jobs.isEmpty())
        return Failure(ExitStatus::Usage, QStringLiteral("send takes one or more job files"));
    options.raw = parser.isSet(QStringLiteral("raw"));
    const Outcome<PrintOptions> print = deliveryOptions(parser);
    if (print.failed())
        return print.failure();
    options.print = print.value();
    return options;
}

// A raster row is the least paper a byte can take, so a job within --max-length
// holds no more bytes than this, and the files need not be read any further.
Outcome<JobFiles> readWithinLimits(const SendOptions &options)
{
    const qint64 rows = std::llround(options.print.maxPaperMetres * dotsPerMetre);
    const qint64 withinLength = rows * rasterRowCommandSize;
    if (withinLength < largestJobBytes)
        return readJobFiles(
            options.jobs, withinLength,
            QStringLiteral("more than a job within --max-length %1 can hold; give a longer --max-length")
                .arg(options.print.maxPaperMetres));
    return readJobFiles(options.jobs, largestJobBytes, QStringLiteral("more than send takes at once"));
}

// The first thing the printer would not read as a job's bytes mean it, where it is.
Outcome<Done> refuseUnreadable(const JobFiles &job, const QVector<DecodeWarning> &warnings)
{
    if (warnings.isEmpty())
        return done;
    QString message = QStringLiteral("%1: %2; not a job this printer reads, give --raw to send it as it is")
                          .arg(job.place(warnings.first().offset), warnings.first().message);
    if (warnings.size() > 1)
        message += QStringLiteral(" (%1 more problems after it)").arg(warnings.size() - 1);
    return Failure(ExitStatus::Input, message);
}

// The job's chunks, and the paper the printer's reading of them takes.
struct SendJob
{
    QVector<QByteArray> chunks;
    qint64 paperDots = 0;
};

Outcome<SendJob> sendJob(const SendOptions &options)
{
    const Outcome<JobFiles> job = readWithinLimits(options);
    if (job.failed())
        return job.failure();
    const DecodedJob decoded = decodeJob(job.value().bytes);
    if (!options.raw) {
        const Outcome<Done> readable = refuseUnreadable(job.value(), decoded.warnings);
        if (readable.failed())
            return readable.failure();
    }
    SendJob read;
    read.chunks = jobChunks(job.value().bytes, decoded.items);
    for (const PaperItem &item : decoded.items)
        read.paperDots += paperRowsOf(item, 1);
    return read;
}

Outcome<Done> sendJobs(const SendOptions &options)
{
    const Outcome<Done> notItsInput = refuseInputAsDestination(options.jobs, options.print.delivery.destination);
    if (notItsInput.failed())
        return notItsInput;
    const Outcome<std::unique_ptr<Transport>> transport = transportFor(options.print.delivery);
    if (transport.failed())
        return transport.failure();
    stopRequest::watch();

    const Outcome<SendJob> job = sendJob(options);
    if (job.failed())
        return job.failure();
    const Outcome<QString> paper = paperWithinLimit(job.value().paperDots, options.print.maxPaperMetres);
    if (paper.failed())
        return paper.failure();
    return deliver(job.value().chunks, *transport.value(), options.print.delivery.showProgress, paper.value(),
                   DeliveredCount::Bytes);
}

} // namespace

void describeSendCommand(QCommandLineParser &parser)
{
    parser.addPositionalArgument(QStringLiteral("JOB"),
                                 QStringLiteral("Job files as the printer receives them (written with --to, or saved "
                                                "by serve), sent one after another as one job; - for standard input."),
                                 QStringLiteral("JOB..."));
    parser.addOption({QStringLiteral("raw"),
                      QStringLiteral("Send the files even where the printer would not read them as a job "
                                     "(unknown escapes, a raster row command cut short).")});
    addDeliveryOptions(parser);
}

Outcome<Done> runSendCommand(const QCommandLineParser &parser)
{
    return sendOptions(parser).andThen(sendJobs);
}

} // namespace velkora
