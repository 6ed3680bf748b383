#include "paperApplication.h"

#include <QtGui/QGuiApplication>

#include <cstring>

namespace velkora {

namespace {

bool drawsPaper(int argc, char **argv)
{
    return argc > 1 && (std::strcmp(argv[1], "preview") == 0 || std::strcmp(argv[1], "serve") == 0);
}

} // namespace

std::unique_ptr<QCoreApplication> makeApplication(int &argc, char **argv)
{
    if (!drawsPaper(argc, argv))
        return std::make_unique<QCoreApplication>(argc, argv);
    // The paper is only ever drawn into files: a display, even one named but out of
    // reach, has nothing to add, and a platform that cannot start aborts the program.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return std::make_unique<QGuiApplication>(argc, argv);
}

} // namespace velkora
