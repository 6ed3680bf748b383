#ifndef VELKORA_HOST_PAPER_PAPERAPPLICATION_H
#define VELKORA_HOST_PAPER_PAPERAPPLICATION_H

// The toolkit application for a run of velkora-print. A command that draws the paper
// needs the toolkit's fonts, hence a GUI application, always on the offscreen platform:
// preview and serve run alike on a bare server, over SSH or on a desktop.

#include <QtCore/QCoreApplication>

#include <memory>

namespace velkora {

std::unique_ptr<QCoreApplication> makeApplication(int &argc, char **argv, bool drawsPaper);

} // namespace velkora

#endif
