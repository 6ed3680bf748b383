#ifndef VELKORA_HOST_PAPER_PAPERDRAWING_H
#define VELKORA_HOST_PAPER_PAPERDRAWING_H

// A job file drawn into a PNG file as the paper it gives, in bands of rows: the job is
// read twice (once to measure, once to draw) and never held whole, nor is the drawing.
// The one drawing of a job that preview and serve share, and the one place where a
// job too long to draw becomes the host's failure.

#include "outcome.h"

#include "jobReader.h"
#include "paperRenderer.h"

#include <QtCore/QCoreApplication>

#include <functional>
#include <memory>

namespace velkora {

struct JobDrawingOptions
{
    // The tallest drawing by default: the most that common PNG readers open.
    static constexpr qint64 defaultMaxRows = 1000000;

    PaperLook look;
    qint64 maxRows = defaultMaxRows;
    // Where the limit comes from, for a drawing over it; empty for preview's --max-rows.
    QString rowLimitNote;
    // Each warning as the job is read; may be empty.
    std::function<void(const DecodeWarning &)> warning;
};

struct JobDrawn
{
    // The job holds a picture, which the drawing turned back unless look.asSent.
    bool pictures = false;
};

// pngPath "-" is standard output. A job that cannot be read or drawn is an input
// failure whose sentence does not name the job; a PNG not written, an output failure.
Outcome<JobDrawn> drawJobFile(const QString &jobPath, const QString &pngPath, const JobDrawingOptions &options);

// The toolkit application for a run of velkora-print. A command that draws the paper
// needs the toolkit's fonts, hence a GUI application, on a platform that needs no display:
// preview and serve run alike on a bare server, over SSH or on a desktop.
std::unique_ptr<QCoreApplication> makeApplication(int &argc, char **argv, bool drawsPaper);

} // namespace velkora

#endif
