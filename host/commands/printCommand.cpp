/*
 * Prints pictures and text files, mixed in any order, as one job made by the plug-in.
 * PrintItemBlocks walks the files and gives the job out block by block, deciding for each file by
 * trying it as a picture first and as text after that. printBlocksThroughPlugin pulls those blocks
 * until an empty one comes. The paper used so far, the text warnings and the kept copies of inputs
 * are shared by all the files of the job.
 */
#include "commands.h"

#include "destination.h"
#include "pictureCommand.h"
#include "printThroughPlugin.h"
#include "standardStreams.h"
#include "options.h"
#include "textChunkBlocks.h"
#include "textJob.h"

#include "rereadableInput.h"

#include "paperRows.h"

#include <memory>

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
    // What standard input held is used up by the first reading, so a second - would have nothing
    // to print.
    if (options.files.count(standardStreamName) > 1)
        return Failure(ExitStatus::Usage,
                       QStringLiteral("print reads standard input once: give - once among its files"));
    // The calls below return nothing that is checked here; what went wrong in them comes out of
    // reader.outcome, in place of the options.
    OptionReader reader(parser);
    reader.read(options.picture, [&] { return pictureOptions(parser); });
    readTextReading(reader, options.text);
    readPrintOptions(reader, options.print);
    return reader.outcome(options);
}

// It was read as text only for want of a picture signature.
Failure notTextNorPicture(const Failure &failure)
{
    // Only a failure of the input has to do with what the file holds. Any other, such as one of
    // the plug-in, keeps its own words.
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
    // Keeps references to the options and the plug-in, so both must outlive this object.
    PrintItemBlocks(const PrintCommandOptions &printOptions, PluginLoader &loadedPlugin)
        : options(printOptions)
        , inputs(printOptions.files)
        , plugin(loadedPlugin)
    {
    }

    // Gives one block that is not empty for each call, or an empty one at the end of the job. A
    // file is in one of two states: text is null while it is still to be tried as a picture, and
    // set while its lines are being given out.
    Outcome<QVector<QByteArray>> next() override
    {
        while (item < options.files.size()) {
            if (text) {
                const Outcome<QVector<QByteArray>> block = text->next();
                if (block.failed())
                    return notTextNorPicture(block.failure());
                // An empty block from text ends that file only. Handed on, it would be taken for
                // the end of the job, and the files after it would not be printed.
                if (!block.value().isEmpty())
                    return handedOn(block.value());
                text.reset();
                ++item;
                continue;
            }
            const Outcome<QVector<QByteArray>> picture = pictureJob();
            if (picture.failed())
                return picture.failure();
            // No picture: the same file is opened as text, and the next turn of the loop takes its
            // first block. item stays where it is until the text has run out.
            if (picture.value().isEmpty()) {
                const Outcome<Done> started = startText();
                if (started.failed())
                    return started.failure();
                continue;
            }
            ++item;
            return handedOn(picture.value());
        }
        // Reached when the last file is done, so the count of warnings covers the text of every
        // file.
        warnings.finish();
        return QVector<QByteArray>();
    }

private:
    // Every block passes through here on its way out, so that paper knows how much the job has
    // taken when the next picture is sized up.
    QVector<QByteArray> handedOn(const QVector<QByteArray> &block)
    {
        for (const QByteArray &chunk : block)
            paper.add(chunk);
        return block;
    }

    // Empty for a file that is no picture at all.
    Outcome<QVector<QByteArray>> pictureJob()
    {
        const QString &file = options.files.at(item);
        const Outcome<QString> path = spooled.path(file);
        if (path.failed())
            return path.failure();
        // Gets the paper already used and whether more files follow, since the picture is only a
        // part of the job.
        Outcome<QImage> dots = commandPictureDots(options.picture,
                                                  {file, path.value(), paper.dots(), options.print.maxPaperMetres,
                                                   item + 1 < options.files.size()},
                                                  true);
        if (dots.failed())
            return dots.failure();
        // A null image without a failure means that the file is not a picture, and the empty list
        // tells next to try it as text.
        if (dots.value().isNull())
            return QVector<QByteArray>();
        // Asked for only once there is a picture to print, so a job of text alone does not depend
        // on this function of the plug-in.
        const Outcome<Velkora9GetSendBufferFunction> getSendBuffer = plugin.getSendBuffer();
        if (getSendBuffer.failed())
            return getSendBuffer.failure();
        QVector<QByteArray> sendList;
        // The height goes before the width. Both are plain numbers, so the compiler would not
        // notice them swapped.
        getSendBuffer.value()(dots.value(), sendList, dots.value().height(), dots.value().width());
        return sendList;
    }

    Outcome<Done> startText()
    {
        const Outcome<Velkora9PrintTextDataFunction> printTextData = plugin.printTextData();
        if (printTextData.failed())
            return printTextData.failure();
        // One file at a time, with the same warnings object for each, so that they add up over the
        // job.
        Outcome<std::unique_ptr<ChunkBlocks>> blocks = textChunkBlocks({inputs.all().at(item)}, options.text, warnings,
                                                                       printTextData.value());
        if (blocks.failed())
            return blocks.failure();
        text = std::move(blocks.value());
        return done;
    }

    const PrintCommandOptions &options;
    // A file's first bytes tell a picture from text, and then it is read from its
    // start: what can be read only once is kept for that, and its text read from the
    // copy under the file's own name.
    SpooledInputs spooled;
    // Made from the same list as options.files and in its order, so item serves as the index into
    // both.
    RereadableInputs inputs;
    PluginLoader &plugin;
    TextWarnings warnings;
    // The paper of the blocks handed on, which a picture after them adds to.
    PaperRows paper;
    // The file under way; it moves on after a picture is made or after a text's last block.
    int item = 0;
    std::unique_ptr<ChunkBlocks> text;
};

Outcome<Done> printFiles(const PrintCommandOptions &options)
{
    // Refused before the plug-in is loaded and before the destination could be written over.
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
                                                "file is a picture when it begins as a PNG, GIF or JPEG, or as "
                                                "another format the toolkit reads here (%1) with a header that "
                                                "gives a size, whatever its name; "
                                                "else it is text. - (once) for standard input.")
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
