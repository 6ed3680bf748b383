#include "textJob.h"

#include "delivery/inputAsDestination.h"
#include "printThroughPlugin.h"
#include "support/standardStreams.h"

#include <inputEncoding.h>
#include <printerLine.h>
#include <rereadableInput.h>
#include <textLineBlocks.h>

#include <QtCore/QTextCodec>

#include <memory>

namespace velkora {

namespace {

// Each block of lines through the plug-in, into a send list of its own.
class TextChunkBlocks : public ChunkBlocks
{
public:
    TextChunkBlocks(const QVector<RereadableInput *> &inputs, const QTextCodec &codec, const QTextCodec &gbk,
                    const TextReading &reading, TextWarnings *textWarnings, Velkora9PrintTextDataFunction printText)
        : printerLine(reading, gbk, textWarnings)
        , lines(inputs, codec, reading.maxLineBytes, printerLine, reading.encodingOption)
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
    PrinterLine printerLine;
    TextLineBlocks lines;
    Velkora9PrintTextDataFunction printTextData;
};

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

// The codec the input is read with, and the one its lines are checked against.
struct TextCodecs
{
    const QTextCodec *input;
    const QTextCodec *gbk;
};

Outcome<TextCodecs> codecsFor(const QByteArray &encoding)
{
    const Outcome<const QTextCodec *> input = textCodecNamed(encoding);
    if (input.failed())
        return input.failure();
    const Outcome<const QTextCodec *> gbk = gbkCodec();
    if (gbk.failed())
        return gbk.failure();
    return TextCodecs{input.value(), gbk.value()};
}

QStringList inputNames(const TextInputOptions &text)
{
    return text.files.isEmpty() ? QStringList(standardStreamName) : text.files;
}

} // namespace

Outcome<std::unique_ptr<ChunkBlocks>> textChunkBlocks(const QVector<RereadableInput *> &inputs,
                                                      const TextReading &reading, TextWarnings &warnings,
                                                      Velkora9PrintTextDataFunction printTextData)
{
    const Outcome<TextCodecs> codecs = codecsFor(reading.encoding);
    if (codecs.failed())
        return codecs.failure();
    return std::unique_ptr<ChunkBlocks>(std::make_unique<TextChunkBlocks>(inputs, *codecs.value().input,
                                                                          *codecs.value().gbk, reading, &warnings,
                                                                          printTextData));
}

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
