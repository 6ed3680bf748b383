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

// What the reading that checks the job learns for the one that sends it: which files
// are pictures, and the pictures' send lists, which GetSendBuffer makes whole anyway.
// The warnings about the text of all the files are counted as one.
struct PrintItems
{
    explicit PrintItems(const QStringList &files) : inputs(files), pictures(files.size()) {}

    RereadableInputs inputs;
    QVector<bool> isPicture;
    QVector<QVector<QByteArray>> pictures;
    TextWarnings warnings;
};

// The files' send lists in their order: a picture's as one block, a text's a block of
// lines at a time.
class PrintItemBlocks : public ChunkBlocks
{
public:
    PrintItemBlocks(const PrintCommandOptions &printOptions, PrintItems &printItems, PluginLoader &loadedPlugin,
                    bool countingReading)
        : options(printOptions)
        , items(printItems)
        , plugin(loadedPlugin)
        , counting(countingReading)
    {
    }

    Outcome<QVector<QByteArray>> next() override
    {
        while (item < options.files.size()) {
            if (text) {
                const Outcome<QVector<QByteArray>> block = text->next();
                if (block.failed())
                    return counting ? notTextNorPicture(block.failure()) : block.failure();
                if (!block.value().isEmpty())
                    return block;
                text.reset();
                ++item;
                continue;
            }
            const Outcome<bool> picture = isPicture();
            if (picture.failed())
                return picture.failure();
            if (picture.value()) {
                const Outcome<QVector<QByteArray>> job = nextPicture();
                if (job.failed() || !job.value().isEmpty())
                    return job;
                continue;
            }
            const Outcome<Done> started = startText();
            if (started.failed())
                return started.failure();
        }
        if (counting)
            items.warnings.finish();
        return QVector<QByteArray>();
    }

private:
    Outcome<bool> isPicture()
    {
        if (!counting)
            return items.isPicture.at(item);
        const Outcome<bool> picture = holdsPicture(options.files.at(item));
        if (!picture.failed())
            items.isPicture.append(picture.value());
        return picture;
    }

    Outcome<QVector<QByteArray>> nextPicture()
    {
        const int picture = item++;
        if (!counting)
            return std::move(items.pictures[picture]);
        const Outcome<QVector<QByteArray>> job = pictureJob(plugin, options, options.files.at(picture));
        if (!job.failed())
            items.pictures[picture] = job.value();
        return job;
    }

    Outcome<Done> startText()
    {
        const Outcome<Velkora9PrintTextDataFunction> printTextData = plugin.printTextData();
        if (printTextData.failed())
            return printTextData.failure();
        Outcome<std::unique_ptr<ChunkBlocks>> blocks = textChunkBlocks({items.inputs.all().at(item)}, options.text,
                                                                       counting ? &items.warnings : nullptr,
                                                                       printTextData.value());
        if (blocks.failed())
            return blocks.failure();
        text = std::move(blocks.value());
        return done;
    }

    const PrintCommandOptions &options;
    PrintItems &items;
    PluginLoader &plugin;
    bool counting;
    int item = 0;
    std::unique_ptr<ChunkBlocks> text;
};

Outcome<Done> printFiles(const PrintCommandOptions &options)
{
    const Outcome<Done> notItsInput = refuseInputAsDestination(options.files, options.print.delivery.destination);
    if (notItsInput.failed())
        return notItsInput;
    PrintItems items(options.files);
    bool counting = true;
    return printBlocksThroughPlugin(options.print, [&](PluginLoader &plugin) -> Outcome<std::unique_ptr<ChunkBlocks>> {
        const bool first = counting;
        counting = false;
        return std::unique_ptr<ChunkBlocks>(std::make_unique<PrintItemBlocks>(options, items, plugin, first));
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
