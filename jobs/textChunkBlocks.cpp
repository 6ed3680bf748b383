/*
 * Text inputs become send lists one block of lines at a time. The factory settles both codecs
 * first, so that a failure there is returned before any object is made. Each call of next() then
 * takes a block from the line reader, which is set up with the per-line conversion, and hands it
 * to the plug-in's function.
 */
#include "textChunkBlocks.h"

#include "inputEncoding.h"
#include "printerLine.h"
#include "textLineBlocks.h"

#include <QtCore/QTextCodec>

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
        // A new list for each call; a block without lines leaves it empty and the plug-in is not
        // called.
        QVector<QByteArray> sendList;
        if (!block.value().isEmpty())
            printTextData(block.value(), sendList);
        return sendList;
    }

private:
    // Declared before lines: members are constructed in this order, and lines is given this one in
    // its constructor.
    PrinterLine printerLine;
    TextLineBlocks lines;
    Velkora9PrintTextDataFunction printTextData;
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
    // Looked up after the input's codec, whose failure is therefore the one told when both fail.
    const Outcome<const QTextCodec *> gbk = checkedGbkCodec();
    if (gbk.failed())
        return gbk.failure();
    return TextCodecs{input.value(), gbk.value()};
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

} // namespace velkora
