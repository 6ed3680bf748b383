#ifndef VELKORA_HOST_COMMANDS_COMMANDS_H
#define VELKORA_HOST_COMMANDS_COMMANDS_H

// The commands of velkora-print. Each one names its options on the parser, and its
// run turns what the parser read into a plain options value before it does anything:
// nothing below the commands sees the command line.

#include "outcome.h"

#include <QtCore/QCommandLineParser>
#include <QtCore/QString>
#include <QtCore/QTextStream>

namespace velkora {

struct Subcommand
{
    const char *name;
    const char *summary;
    // It draws the paper, and so needs the toolkit's fonts.
    bool drawsPaper;
    void (*describe)(QCommandLineParser &parser);
    Outcome<Done> (*run)(const QCommandLineParser &parser);
};

// velkora-print text [FILE...]: lines of text, one printed line each.
void describeTextCommand(QCommandLineParser &parser);
Outcome<Done> runTextCommand(const QCommandLineParser &parser);

// velkora-print image FILE: a picture, dithered to the printer's dots.
void describeImageCommand(QCommandLineParser &parser);
Outcome<Done> runImageCommand(const QCommandLineParser &parser);

// velkora-print print FILE...: pictures and text files as one job.
void describePrintCommand(QCommandLineParser &parser);
Outcome<Done> runPrintCommand(const QCommandLineParser &parser);

// velkora-print send JOB...: job files sent again as they are.
void describeSendCommand(QCommandLineParser &parser);
Outcome<Done> runSendCommand(const QCommandLineParser &parser);

// velkora-print preview JOB: the paper a job gives, drawn, or its text.
void describePreviewCommand(QCommandLineParser &parser);
Outcome<Done> runPreviewCommand(const QCommandLineParser &parser);

// velkora-print serve --dir DIR: a virtual printer on the network.
void describeServeCommand(QCommandLineParser &parser);
Outcome<Done> runServeCommand(const QCommandLineParser &parser);

// velkora-print --list-entries: writes the name of each entry the plug-in exports,
// one a line; a missing one is the failure.
Outcome<Done> listEntries(const QString &pluginPath, QTextStream &out);

} // namespace velkora

#endif
