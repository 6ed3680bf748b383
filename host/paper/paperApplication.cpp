#include "paperApplication.h"

#include <QtGui/QGuiApplication>

namespace velkora {

std::unique_ptr<QCoreApplication> makeApplication(int &argc, char **argv, bool drawsPaper)
{
    if (!drawsPaper)
        return std::make_unique<QCoreApplication>(argc, argv);
    // The paper is only ever drawn into files: a display, even one named but out of
    // reach, has nothing to add, and a platform that cannot start aborts the program.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return std::make_unique<QGuiApplication>(argc, argv);
}

} // namespace velkora
