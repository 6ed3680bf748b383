#include "textJob.h"

#include "delivery/inputAsDestination.h"
#include "printThroughPlugin.h"
#include "rereadableInput.h"
#include "support/inputSpool.h"
#include "support/standardStreams.h"
#include "textLineBlocks.h"

#include <QtCore/QTextCodec>

#include <memory>
#include <vector>

namespace velkora {

namespace {

// Each block of lines through the plug-in, into a send list of its own.
class TextChunkBlocks : public ChunkBlocks
{
public:
    TextChunkBlocks(const QVector<RereadableInput *> &inputs, const QTextCodec &codec, int maxLineBytes,
                    Velkora9PrintTextDataFunction printText)
        : lines(inputs, codec, maxLineBytes)
        , printTextData(printText)
    {
    }

    Outcome<QVector<QByteArray>> next() override
    {
        const Outcome<QStringList> block = lines.next();
        if (block.failed())
            return block.failure();
        QVector<QByteArray> sendList;
        if (!block.value().isEmpty())
            printTextData(block.value(), sendList);
        return sendList;
    }

private:
    TextLineBlocks lines;
    Velkora9PrintTextDataFunction printTextData;
};

} // namespace

Outcome<Done> printTextFiles(const TextInputOptions &text, const PrintOptions &print)
{
    const QStringList files = text.files.isEmpty() ? QStringList(standardStreamName) : text.files;
    const Outcome<Done> notItsInput = refuseInputAsDestination(files, print.delivery.destination);
    if (notItsInput.failed())
        return notItsInput;

    InputSpool spool;
    std::vector<std::unique_ptr<RereadableInput>> kept;
    QVector<RereadableInput *> inputs;
    for (const QString &file : files) {
        kept.push_back(std::make_unique<RereadableInput>(file, spool));
        inputs.append(kept.back().get());
    }
    return printBlocksThroughPlugin(print, [&](PluginLoader &plugin) -> Outcome<std::unique_ptr<ChunkBlocks>> {
        const Outcome<Velkora9PrintTextDataFunction> printTextData = plugin.printTextData();
        if (printTextData.failed())
            return printTextData.failure();
        const QTextCodec *codec = QTextCodec::codecForName(text.encoding);
        if (!codec)
            return Failure(ExitStatus::Usage,
                           QStringLiteral("unknown text encoding %1").arg(QString::fromLatin1(text.encoding)));
        return std::unique_ptr<ChunkBlocks>(
            std::make_unique<TextChunkBlocks>(inputs, *codec, text.maxLineBytes, printTextData.value()));
    });
}

} // namespace velkora
