#include "paperApplication.h"

#include <QtGui/QGuiApplication>

#include <cstring>

namespace velkora {

namespace {

bool drawsPaper(int argc, char **argv)
{
    return argc > 1 && (std::strcmp(argv[1], "preview") == 0 || std::strcmp(argv[1], "serve") == 0);
}

bool hasDisplay()
{
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

} // namespace

std::unique_ptr<QCoreApplication> makeApplication(int &argc, char **argv)
{
    if (!drawsPaper(argc, argv))
        return std::make_unique<QCoreApplication>(argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !hasDisplay())
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return std::make_unique<QGuiApplication>(argc, argv);
}

} // namespace velkora
