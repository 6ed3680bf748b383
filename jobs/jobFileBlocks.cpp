#include "jobFileBlocks.h"

#include "jobLimits.h"
#include "messageWords.h"
#include "paperLimit.h"

#include "paperRenderer.h"

#include <QtCore/QIODevice>

#include <cstring>

namespace velkora {

namespace {

const qint64 pieceBytes = 64 * 1024;
// What the stream keeps of bytes already cut before it moves the rest down.
const qint64 mostSkippedBytes = 256 * 1024;

} // namespace

// The inputs one after another as one sequential device, which keeps the bytes read
// since the start of the chunk being cut, so that the reader can stop after a chunk and
// start again where it ends.
class JobStream : public QIODevice
{
public:
    JobStream(const QVector<RereadableInput *> &jobInputs, double maxPaperMetres)
        : inputs(jobInputs)
        , maxBytes(mostJobBytes(maxPaperMetres))
        , maxMetres(maxPaperMetres)
    {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }

    bool isSequential() const override { return true; }

    // The next read gives the job's bytes from offset on, which is kept.
    void rewindTo(qint64 offset) { position = offset; }

    // The bytes [from, to), kept, appended to bytes.
    void copy(qint64 from, qint64 to, QByteArray &bytes) const
    {
        bytes.append(kept.constData() + skipped + (from - keptStart), int(to - from));
    }

    // The bytes before to are no longer needed.
    void release(qint64 to)
    {
        skipped += to - keptStart;
        keptStart = to;
        if (skipped > mostSkippedBytes) {
            kept.remove(0, int(skipped));
            skipped = 0;
        }
    }

    qint64 end() const { return keptStart + kept.size() - skipped; }

    // "second.bin, offset 3" for the fourth byte of second.bin.
    QString place(qint64 offset) const
    {
        int index = int(starts.size()) - 1;
        while (index > 0 && starts.at(index) > offset)
            --index;
        return QStringLiteral("%1, offset %2").arg(inputs.at(index)->name()).arg(offset - starts.at(index));
    }

    const Failure *failure() const { return failed.get(); }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        if (position >= end() && !readMore())
            return failed ? -1 : 0;
        const qint64 given = qMin(maxSize, end() - position);
        std::memcpy(data, kept.constData() + skipped + (position - keptStart), size_t(given));
        position += given;
        return given;
    }

    qint64 writeData(const char *, qint64) override { return -1; }

private:
    // False at the end of the last input, or on a failure.
    bool readMore()
    {
        while (current < inputs.size()) {
            RereadableInput &input = *inputs.at(current);
            if (!started) {
                const Outcome<Done> begun = input.start();
                if (begun.failed())
                    return fail(begun.failure());
                started = true;
                starts.append(end());
            }
            const qint64 room = qMin<qint64>(pieceBytes, maxBytes + 1 - end());
            const int size = kept.size();
            kept.resize(size + int(room));
            const Outcome<qint64> got = input.read(kept.data() + size, room);
            kept.resize(size + int(got.failed() ? 0 : got.value()));
            if (got.failed())
                return fail(got.failure());
            if (end() > maxBytes)
                return fail(Failure(ExitStatus::Input, QLatin1String(maxLengthSetting),
                                    {QStringLiteral("%1: the job goes past %2 here, more than a job within ")
                                         .arg(input.name(), counted(maxBytes, "byte", "bytes")),
                                     QStringLiteral(" %1 can hold; give a longer ").arg(maxMetres), QString()}));
            if (got.value() > 0)
                return true;
            input.finish();
            started = false;
            ++current;
        }
        return false;
    }

    bool fail(const Failure &failure)
    {
        failed = std::make_unique<Failure>(failure);
        return false;
    }

    QVector<RereadableInput *> inputs;
    qint64 maxBytes;
    double maxMetres;
    int current = 0;
    bool started = false;
    QVector<qint64> starts;
    // The job's bytes from keptStart on, behind skipped bytes no longer needed.
    QByteArray kept;
    qint64 skipped = 0;
    qint64 keptStart = 0;
    qint64 position = 0;
    std::unique_ptr<Failure> failed;
};

JobFileBlocks::JobFileBlocks(const QVector<RereadableInput *> &inputs, double maxPaperMetres, Reading jobReading,
                             const QString &asItIs)
    : stream(std::make_unique<JobStream>(inputs, maxPaperMetres))
    , reading(jobReading)
    , sendAnyway(asItIs)
{
    reader.item = [this](const PaperItem &item) { return take(item); };
    reader.withoutDots = true;
    if (reading == RefusingUnreadable)
        reader.warning = [this](const DecodeWarning &warning) {
            if (problems++ == 0)
                firstProblem = warning;
        };
}

JobFileBlocks::~JobFileBlocks() = default;

Outcome<ChunkRun> JobFileBlocks::next()
{
    run = ChunkRun();
    run.bytes.reserve(runLimit());
    if (ended)
        return run;
    stopped = false;
    stream->rewindTo(chunkStart);
    // The reader fails only where the stream did, which says why.
    if (!readJob(*stream, chunkStart, reader))
        return *stream->failure();
    if (stopped)
        return run;
    ended = true;
    // Whatever no item took still goes, so that nothing of the job is lost.
    if (stream->end() > chunkStart) {
        stream->copy(chunkStart, stream->end(), run.bytes);
        run.ends.append(run.bytes.size());
    }
    if (problems > 0)
        return unreadable();
    return run;
}

bool JobFileBlocks::take(const PaperItem &item)
{
    const qint64 end = item.offset + item.size;
    if (end <= chunkStart)
        return true;
    // A job that is refused is only read on, for its problems to be counted.
    if (problems == 0) {
        // A chunk that would take the run past its size waits for the next: the reader
        // starts again where the last item taken ends, as if it had read on. Nothing
        // is warned of twice, since any warning refuses the job.
        if (!run.ends.isEmpty() && run.bytes.size() + (end - chunkStart) > runLimit()) {
            stopped = true;
            return false;
        }
        stream->copy(chunkStart, end, run.bytes);
        run.ends.append(run.bytes.size());
    }
    stream->release(end);
    chunkStart = end;
    dots += paperRowsOf(item, 1);
    return true;
}

Failure JobFileBlocks::unreadable() const
{
    QString message = QStringLiteral("%1: %2; not a job this printer reads")
                          .arg(stream->place(firstProblem.offset), firstProblem.message);
    if (!sendAnyway.isEmpty())
        message += QStringLiteral(", ") + sendAnyway;
    if (problems > 1)
        message += QStringLiteral(" (%1 after it)").arg(counted(problems - 1, "more problem", "more problems"));
    return Failure(ExitStatus::Input, message);
}

} // namespace velkora
