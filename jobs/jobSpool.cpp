#include "jobSpool.h"

#include <QtCore/QtEndian>

#include <algorithm>

namespace velkora {

namespace {

// Each chunk is its length, four bytes, and its bytes.
const int lengthBytes = 4;
// Enough chunks that a block is worth handing on, few enough that it stays small.
const int blockChunks = 1000;
const int pieceBytes = 64 * 1024;

class SpooledBlocks : public ChunkBlocks
{
public:
    explicit SpooledBlocks(const InputSpool &jobFile) : file(jobFile) {}

    Outcome<QVector<QByteArray>> next() override
    {
        QVector<QByteArray> block;
        while (block.size() < blockChunks && (at < buffer.size() || offset < file.size())) {
            const Outcome<Done> head = fill(lengthBytes);
            if (head.failed())
                return head.failure();
            const int length = int(qFromLittleEndian<quint32>(buffer.constData() + at));
            at += lengthBytes;
            if (length <= pieceBytes) {
                const Outcome<Done> chunk = fill(length);
                if (chunk.failed())
                    return chunk.failure();
                block.append(buffer.mid(at, length));
                at += length;
                continue;
            }
            // A long line's chunk is read whole, past the buffer.
            QByteArray chunk(length, Qt::Uninitialized);
            const int held = buffer.size() - at;
            std::copy(buffer.constData() + at, buffer.constData() + buffer.size(), chunk.data());
            const Outcome<qint64> got = file.read(offset, chunk.data() + held, length - held);
            if (got.failed())
                return got.failure();
            offset += got.value();
            buffer.clear();
            at = 0;
            block.append(chunk);
        }
        return block;
    }

private:
    // At least size bytes in the buffer from at on.
    Outcome<Done> fill(int size)
    {
        if (buffer.size() - at >= size)
            return done;
        buffer.remove(0, at);
        at = 0;
        const int kept = buffer.size();
        const qint64 wanted = qMin<qint64>(qMax(pieceBytes, size), file.size() - offset);
        buffer.resize(kept + int(wanted));
        const Outcome<qint64> got = file.read(offset, buffer.data() + kept, wanted);
        if (got.failed())
            return got.failure();
        offset += got.value();
        return done;
    }

    const InputSpool &file;
    QByteArray buffer;
    int at = 0;
    qint64 offset = 0;
};

} // namespace

Outcome<Done> JobSpool::append(const QVector<QByteArray> &block)
{
    QByteArray framed;
    framed.reserve(pieceBytes + lengthBytes);
    for (const QByteArray &chunk : block) {
        char length[lengthBytes];
        qToLittleEndian(quint32(chunk.size()), length);
        framed.append(length, lengthBytes);
        if (framed.size() + chunk.size() <= pieceBytes) {
            framed.append(chunk);
            continue;
        }
        const Outcome<Done> written = file.append(framed.constData(), framed.size());
        if (written.failed())
            return written;
        framed.clear();
        const Outcome<Done> chunkWritten = file.append(chunk.constData(), chunk.size());
        if (chunkWritten.failed())
            return chunkWritten;
    }
    return file.append(framed.constData(), framed.size());
}

std::unique_ptr<ChunkBlocks> JobSpool::blocks() const
{
    return std::make_unique<SpooledBlocks>(file);
}

} // namespace velkora
