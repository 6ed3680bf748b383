// velkora-print: prints text and pictures through the velkora-9 plug-in.

#include "commands.h"
#include "options.h"
#include "printQueueTransport.h"
#include "paperDrawing.h"
#include "messageWords.h"
#include "processControl.h"
#include "standardStreams.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QTextStream>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <iterator>
#include <new>
#include <stdexcept>

using namespace velkora;

namespace {

// The toolkit's own warnings (libpng's, for one) would stand beside the one line
// that says what failed; only its critical messages get through.
void toolkitMessage(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        writeMessageLine(QStringLiteral("velkora-print: ") + message);
}

// How long the print system has to answer --list-printers, as a network printer has
// to answer a connection by default.
const int listTimeoutMs = 5000;

// A new command is one more line here.
const Subcommand subcommands[] = {
    {"text", "Prints lines of text, one printed line per input line.", false, describeTextCommand, runTextCommand},
    {"image", "Prints a picture, dithered to the printer's dots.", false, describeImageCommand, runImageCommand},
    {"print", "Prints pictures and text files, in their order, as one job.", false, describePrintCommand,
     runPrintCommand},
    {"send", "Sends job files again as they are: a reprint, a job serve saved.", false, describeSendCommand,
     runSendCommand},
    {"preview", "Draws the paper a job gives, or prints its text.", true, describePreviewCommand, runPreviewCommand},
    {"serve", "Stands in for the printer on the network: saves and draws every job.", true, describeServeCommand,
     runServeCommand},
};

Failure usageFailure(const QString &message, const QString &command)
{
    return Failure(ExitStatus::Usage,
                   QStringLiteral("%1; see velkora-print %2--help").arg(withoutFullStop(message), command));
}

Failure unknownCommand(const QString &name)
{
    return usageFailure(QStringLiteral("unknown command %1").arg(escapedControls(name)), QString());
}

// The toolkit's help option brings --help-all along; left alone, it would be taken
// as any other option and the command would run. It shows the same help as --help.
bool helpAsked(const QCommandLineParser &parser)
{
    return parser.isSet(QStringLiteral("help")) || parser.isSet(QStringLiteral("help-all"));
}

const Subcommand *commandNamed(const QString &name)
{
    const auto command = std::find_if(std::begin(subcommands), std::end(subcommands),
                                      [&](const Subcommand &c) { return name == QLatin1String(c.name); });
    return command == std::end(subcommands) ? nullptr : command;
}

// The first argument that is not one of the tool's own options, which may come before
// the command (--plugin PATH for one), or 0.
int firstAfterToolOptions(const QStringList &arguments)
{
    const QStringList flags = {QStringLiteral("--list-entries"), QStringLiteral("--list-printers")};
    // Named here, not by pluginOption(), whose default path wants the application made.
    const QString plugin = QStringLiteral("--plugin");
    for (int i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (argument == plugin)
            ++i;
        else if (!flags.contains(argument) && !argument.startsWith(plugin + QLatin1Char('=')))
            return i;
    }
    return 0;
}

// The command the arguments name, moved to stand first after the program's name, or
// null. The tool's options before it are the command's too: its parser takes them.
const Subcommand *takeCommand(QStringList &arguments)
{
    const int at = firstAfterToolOptions(arguments);
    const Subcommand *command = at > 0 ? commandNamed(arguments.at(at)) : nullptr;
    if (command)
        arguments.move(at, 1);
    return command;
}

Outcome<Done> runSubcommand(const Subcommand &command, const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QString::fromUtf8(command.summary) + QStringLiteral("\n\n") + exitStatusTable());
    parser.addHelpOption();
    parser.addPositionalArgument(QString::fromLatin1(command.name), QString());
    command.describe(parser);
    const QString name = QString::fromLatin1(command.name) + QLatin1Char(' ');
    if (!parser.parse(arguments))
        return usageFailure(parser.errorText(), name);
    if (helpAsked(parser)) {
        QTextStream(stdout) << parser.helpText();
        return done;
    }
    return command.run(parser);
}

// One name a line, nothing for a system without queues.
Outcome<Done> listPrinters()
{
    const Outcome<QStringList> names = printQueueNames(listTimeoutMs);
    if (names.failed())
        return names.failure();
    QTextStream out(stdout);
    for (const QString &name : names.value())
        out << name << '\n';
    return done;
}

Outcome<Done> runWithoutCommand(const QStringList &arguments)
{
    QCommandLineParser parser;
    QString commands;
    for (const Subcommand &command : subcommands)
        commands += QStringLiteral("\n  %1  %2")
                        .arg(QString::fromLatin1(command.name), -8)
                        .arg(QString::fromUtf8(command.summary));
    parser.setApplicationDescription(QStringLiteral("Prints through the velkora-9 plug-in.\n\nCommands:%1\n\n"
                                                    "Each command has its own --help.\n\n%2")
                                         .arg(commands, exitStatusTable()));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("command"), QStringLiteral("One of the commands above."),
                                 QStringLiteral("COMMAND [options]"));
    parser.addOption({QStringLiteral("list-entries"), QStringLiteral("List the entries the plug-in exports.")});
    parser.addOption({QStringLiteral("list-printers"),
                      QStringLiteral("List the system's print queues, for --to printer:NAME.")});
    addPluginOption(parser);
    // A mistyped command is what to tell of, not the options meant for it.
    const int word = firstAfterToolOptions(arguments);
    if (word > 0 && !arguments.at(word).startsWith(QLatin1Char('-')))
        return unknownCommand(arguments.at(word));
    if (!parser.parse(arguments))
        return usageFailure(parser.errorText(), QString());
    if (helpAsked(parser)) {
        QTextStream(stdout) << parser.helpText();
        return done;
    }
    if (parser.isSet(QStringLiteral("version"))) {
        QTextStream(stdout) << QCoreApplication::applicationName() << ' ' << QCoreApplication::applicationVersion()
                            << '\n';
        return done;
    }
    if (parser.isSet(QStringLiteral("list-entries"))) {
        QTextStream out(stdout);
        return listEntries(pluginPath(parser), out);
    }
    if (parser.isSet(QStringLiteral("list-printers")))
        return listPrinters();
    if (!parser.positionalArguments().isEmpty())
        return unknownCommand(parser.positionalArguments().first());
    return usageFailure(QStringLiteral("no command given"), QString());
}

// Allocates nothing: it also tells that memory ran out.
void reportError(const char *message)
{
    std::fprintf(stderr, "velkora-print: %s\n", message);
}

int run(int argc, char *argv[])
{
    // Before the application, which the command decides; the names are ASCII.
    QStringList given;
    for (int i = 0; i < argc; ++i)
        given.append(QString::fromLocal8Bit(argv[i]));
    const Subcommand *drawing = takeCommand(given);
    const std::unique_ptr<QCoreApplication> application = makeApplication(argc, argv, drawing && drawing->drawsPaper);
    QCoreApplication::setApplicationName(QStringLiteral("velkora-print"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VELKORA_VERSION));

    QStringList arguments = QCoreApplication::arguments();
    const Subcommand *command = takeCommand(arguments);
    const Outcome<Done> outcome = command ? runSubcommand(*command, arguments) : runWithoutCommand(arguments);
    if (!outcome.failed())
        return int(ExitStatus::Done);
    writeMessageLine(QStringLiteral("velkora-print: ") + outcome.failure().message());
    return int(outcome.failure().status());
}

} // namespace

int main(int argc, char *argv[])
{
    setUpProcess();
    qInstallMessageHandler(toolkitMessage);
    // The messages are fixed strings: a program out of memory cannot build one.
    try {
        return run(argc, argv);
    } catch (const std::bad_alloc &) {
        reportError("memory exhausted");
    } catch (const std::length_error &) {
        reportError("memory exhausted: a size beyond what one block can hold");
    } catch (const std::exception &error) {
        reportError(error.what());
    } catch (...) {
        reportError("stopped by an unknown exception");
    }
    return int(ExitStatus::Memory);
}
