#include "commands.h"

#include "delivery/inputAsDestination.h"
#include "frameWarning.h"
#include "picture/pictureDots.h"
#include "picture/pictureFormats.h"
#include "pictureCommandOptions.h"
#include "pictureContent.h"
#include "printThroughPlugin.h"
#include "rereadableInput.h"
#include "support/standardStreams.h"
#include "textCommandOptions.h"
#include "textJob.h"

namespace velkora {

namespace {

struct PrintCommandOptions
{
    QStringList files;
    PictureOptions picture;
    TextReading text;
    PrintOptions print;
};

Outcome<PrintCommandOptions> printCommandOptions(const QCommandLineParser &parser)
{
    PrintCommandOptions options;
    options.files = commandArguments(parser);
    if (options.files.isEmpty())
        return Failure(ExitStatus::Usage, QStringLiteral("print takes one or more files, pictures or text"));
    // Whether a file is a picture is read from its first bytes, and then the picture
    // is read again from the start: standard input could be read only once.
    if (options.files.contains(standardStreamName))
        return Failure(ExitStatus::Usage,
                       QStringLiteral("print reads files by name; for standard input use velkora-print text -"));
    OptionReader reader(parser);
    reader.read(options.picture, [&] { return pictureOptions(parser); });
    readTextReading(reader, options.text);
    readPrintOptions(reader, options.print);
    return reader.outcome(options);
}

Outcome<QVector<QByteArray>> pictureJob(PluginLoader &plugin, const PrintCommandOptions &options, const QString &file)
{
    const Outcome<Velkora9GetSendBufferFunction> getSendBuffer = plugin.getSendBuffer();
    if (getSendBuffer.failed())
        return getSendBuffer.failure();
    PictureOptions picture = options.picture;
    picture.file = file;
    Outcome<QImage> dots = pictureDots(picture);
    if (dots.failed())
        return dots.failure();
    warnOfFrames(file);
    QVector<QByteArray> sendList;
    getSendBuffer.value()(dots.value(), sendList, dots.value().height(), dots.value().width());
    return sendList;
}

// It was read as text only for want of a picture signature.
Failure notTextNorPicture(const Failure &failure)
{
    if (failure.status() != ExitStatus::Input)
        return failure;
    return Failure(failure.status(), failure.message() + QStringLiteral("; nor is it a picture the toolkit reads"));
}

// The files' send lists in their order: a picture's as one block, as GetSendBuffer
// makes it whole, a text's a block of lines at a time. The warnings about the text of
// all the files are counted as one.
class PrintItemBlocks : public ChunkBlocks
{
public:
    PrintItemBlocks(const PrintCommandOptions &printOptions, PluginLoader &loadedPlugin)
        : options(printOptions)
        , inputs(printOptions.files)
        , plugin(loadedPlugin)
    {
    }

    Outcome<QVector<QByteArray>> next() override
    {
        while (item < options.files.size()) {
            if (text) {
                const Outcome<QVector<QByteArray>> block = text->next();
                if (block.failed())
                    return notTextNorPicture(block.failure());
                if (!block.value().isEmpty())
                    return block;
                text.reset();
                ++item;
                continue;
            }
            const QString &file = options.files.at(item);
            const Outcome<bool> picture = holdsPicture(file);
            if (picture.failed())
                return picture.failure();
            if (picture.value()) {
                ++item;
                const Outcome<QVector<QByteArray>> job = pictureJob(plugin, options, file);
                if (job.failed() || !job.value().isEmpty())
                    return job;
                continue;
            }
            const Outcome<Done> started = startText();
            if (started.failed())
                return started.failure();
        }
        warnings.finish();
        return QVector<QByteArray>();
    }

private:
    Outcome<Done> startText()
    {
        const Outcome<Velkora9PrintTextDataFunction> printTextData = plugin.printTextData();
        if (printTextData.failed())
            return printTextData.failure();
        Outcome<std::unique_ptr<ChunkBlocks>> blocks = textChunkBlocks({inputs.all().at(item)}, options.text, warnings,
                                                                       printTextData.value());
        if (blocks.failed())
            return blocks.failure();
        text = std::move(blocks.value());
        return done;
    }

    const PrintCommandOptions &options;
    RereadableInputs inputs;
    PluginLoader &plugin;
    TextWarnings warnings;
    int item = 0;
    std::unique_ptr<ChunkBlocks> text;
};

Outcome<Done> printFiles(const PrintCommandOptions &options)
{
    const Outcome<Done> notItsInput = refuseInputAsDestination(options.files, options.print.delivery.destination);
    if (notItsInput.failed())
        return notItsInput;
    return printBlocksThroughPlugin(options.print, [&](PluginLoader &plugin) -> Outcome<std::unique_ptr<ChunkBlocks>> {
        return std::unique_ptr<ChunkBlocks>(std::make_unique<PrintItemBlocks>(options, plugin));
    });
}

} // namespace

void describePrintCommand(QCommandLineParser &parser)
{
    parser.addPositionalArgument(QStringLiteral("FILE"),
                                 QStringLiteral("Pictures and text files, printed in the order given as one job. A "
                                                "file is a picture when it begins as a format the toolkit reads "
                                                "here (%1) with a header that gives a size, whatever its name; "
                                                "else it is text.")
                                     .arg(supportedPictureFormats()),
                                 QStringLiteral("FILE..."));
    addPictureOptions(parser);
    addTextOptions(parser);
    addPrintOptions(parser);
}

Outcome<Done> runPrintCommand(const QCommandLineParser &parser)
{
    return printCommandOptions(parser).andThen(printFiles);
}

} // namespace velkora
