/*
 * Sends finished job files to the printer as one job. The files are read twice through the same
 * RereadableInputs: the first pass checks and measures them, the second feeds deliver. Nothing
 * goes out if the first pass fails or finds too much paper.
 */
#include "commands.h"

#include "delivery.h"
#include "destination.h"
#include "jobFileBlocks.h"
#include "paperLimit.h"
#include "options.h"
#include "processControl.h"

#include "rereadableInput.h"

#include <memory>

namespace velkora {

namespace {

struct SendOptions
{
    QStringList jobs;
    // Sent as they are, whatever the printer would make of them.
    bool raw = false;
    PrintOptions print;
};

// One object for both uses, so the option that is described and the one that is looked up cannot
// differ.
const QCommandLineOption &rawOption()
{
    static const QCommandLineOption option{QStringLiteral("raw"),
                                           QStringLiteral("Send the files even where the printer would not read them "
                                                          "as a job (unknown escapes, a raster row command cut "
                                                          "short).")};
    return option;
}

Outcome<SendOptions> sendOptions(const QCommandLineParser &parser)
{
    SendOptions options;
    options.jobs = commandArguments(parser);
    if (options.jobs.isEmpty())
        return Failure(ExitStatus::Usage, QStringLiteral("send takes one or more job files"));
    OptionReader reader(parser);
    options.raw = reader.isSet(rawOption());
    readDeliveryOptions(reader, options.print);
    return reader.outcome(options);
}

// Builds a fresh pass over the inputs. sendJobs calls it twice, as the blocks of the first pass
// are used up by counting.
std::unique_ptr<JobFileBlocks> jobBlocks(const SendOptions &options, const RereadableInputs &inputs,
                                         JobFileBlocks::Reading reading)
{
    return std::make_unique<JobFileBlocks>(inputs.all(), options.print.maxPaperMetres, reading,
                                           QStringLiteral("give --raw to send it as it is"));
}

// The whole job read first, in pieces: checked as the printer would read it, counted
// and held to the paper allowed, before anything is sent.
Outcome<Done> sendJobs(const SendOptions &options)
{
    // A destination that is also one of the jobs would be overwritten by its own contents, so this
    // is refused before any file is read.
    const Outcome<Done> notItsInput = refuseInputAsDestination(options.jobs, options.print.delivery.destination);
    if (notItsInput.failed())
        return notItsInput;
    const Outcome<std::unique_ptr<Transport>> transport = transportFor(options.print.delivery);
    if (transport.failed())
        return transport.failure();
    stopRequest::watch();

    RereadableInputs inputs(options.jobs);
    // Without --raw, a job the printer would not read fails in this pass, with the hint to give
    // --raw. With it, the pass still counts the bytes and the paper.
    const std::unique_ptr<JobFileBlocks> checked =
        jobBlocks(options, inputs, options.raw ? JobFileBlocks::AsItIs : JobFileBlocks::RefusingUnreadable);
    const Outcome<JobSize> size = countRuns(*checked);
    if (size.failed())
        return size.failure();
    // Must follow countRuns: the paper is measured as the blocks go by, and before that there is
    // nothing to compare. The limit holds for --raw too.
    const Outcome<QString> metres = paperWithinLimit(checked->paperDots(), options.print.maxPaperMetres);
    if (metres.failed())
        return metres.failure();
    // Read as it is in either case, because the first pass has already refused what had to be
    // refused, and the inputs give the same bytes again or fail.
    const std::unique_ptr<JobFileBlocks> sent = jobBlocks(options, inputs, JobFileBlocks::AsItIs);
    return deliver(*sent, size.value(), *transport.value(), options.print.delivery.showProgress, metres.value(),
                   DeliveredCount::Bytes);
}

} // namespace

void describeSendCommand(QCommandLineParser &parser)
{
    parser.addPositionalArgument(QStringLiteral("JOB"),
                                 QStringLiteral("Job files as the printer receives them (written with --to, or saved "
                                                "by serve), sent one after another as one job; - for standard input."),
                                 QStringLiteral("JOB..."));
    parser.addOption(rawOption());
    addDeliveryOptions(parser);
}

Outcome<Done> runSendCommand(const QCommandLineParser &parser)
{
    return sendOptions(parser).andThen(sendJobs);
}

} // namespace velkora
