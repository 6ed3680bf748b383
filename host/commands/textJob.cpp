#include "textJob.h"

#include "destination.h"
#include "textChunkBlocks.h"
#include "printThroughPlugin.h"
#include "standardStreams.h"

#include "rereadableInput.h"

#include <memory>

namespace velkora {

namespace {

// A job of text alone: its warnings are finished where its text ends.
class TextJobBlocks : public ChunkBlocks
{
public:
    TextJobBlocks(std::unique_ptr<ChunkBlocks> textBlocks, TextWarnings &textWarnings)
        : text(std::move(textBlocks))
        , warnings(textWarnings)
    {
    }

    Outcome<QVector<QByteArray>> next() override
    {
        const Outcome<QVector<QByteArray>> block = text->next();
        if (!block.failed() && block.value().isEmpty())
            warnings.finish();
        return block;
    }

private:
    std::unique_ptr<ChunkBlocks> text;
    TextWarnings &warnings;
};

QStringList inputNames(const TextInputOptions &text)
{
    return text.files.isEmpty() ? QStringList(standardStreamName) : text.files;
}

} // namespace

Outcome<Done> printTextFiles(const TextInputOptions &text, const PrintOptions &print)
{
    const QStringList files = inputNames(text);
    const Outcome<Done> notItsInput = refuseInputAsDestination(files, print.delivery.destination);
    if (notItsInput.failed())
        return notItsInput;

    RereadableInputs inputs(files);
    TextWarnings warnings;
    return printBlocksThroughPlugin(print, [&](PluginLoader &plugin) -> Outcome<std::unique_ptr<ChunkBlocks>> {
        const Outcome<Velkora9PrintTextDataFunction> printTextData = plugin.printTextData();
        if (printTextData.failed())
            return printTextData.failure();
        Outcome<std::unique_ptr<ChunkBlocks>> blocks = textChunkBlocks(inputs.all(), text.reading, warnings,
                                                                       printTextData.value());
        if (blocks.failed())
            return blocks.failure();
        return std::unique_ptr<ChunkBlocks>(std::make_unique<TextJobBlocks>(std::move(blocks.value()), warnings));
    });
}

} // namespace velkora
