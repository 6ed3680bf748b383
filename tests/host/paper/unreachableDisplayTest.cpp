// A display that is named but cannot be reached (stale SSH forwarding, sudo from a
// desktop): preview and serve only draw into files, and run as without a display.

#include "exitStatuses.h"
#include "servingProcess.h"
#include "testFiles.h"
#include "withoutDisplay.h"

#include <QtCore/QTemporaryDir>
#include <QtGui/QImageReader>

#include <gtest/gtest.h>

namespace {

struct UnreachableDisplay
{
    const char *name;
    QStringList variables; // NAME=VALUE
};

QProcessEnvironment environmentWith(const UnreachableDisplay &display)
{
    QProcessEnvironment environment = environmentWithoutDisplay();
    for (const QString &variable : display.variables)
        environment.insert(variable.section(QLatin1Char('='), 0, 0), variable.section(QLatin1Char('='), 1));
    return environment;
}

const UnreachableDisplay displays[] = {
    {"X11", {QStringLiteral("DISPLAY=:99")}},
    {"Wayland", {QStringLiteral("WAYLAND_DISPLAY=wayland-99")}},
    {"X11 asked for by name", {QStringLiteral("DISPLAY=:99"), QStringLiteral("QT_QPA_PLATFORM=xcb")}},
};

} // namespace

TEST(UnreachableDisplay, PreviewDrawsAndPrintsText)
{
    QTemporaryDir folder;
    const QString job = folder.filePath(QStringLiteral("job.bin"));
    const QString png = folder.filePath(QStringLiteral("job.png"));
    ASSERT_TRUE(writeFile(job, "OK\r\n\r\n"));
    for (const UnreachableDisplay &display : displays) {
        VelkoraPrintProcess drawing({QStringLiteral("preview"), job, QStringLiteral("--png"), png},
                                    environmentWith(display));
        const VelkoraPrintRun drawn = drawing.run();
        EXPECT_EQ(drawn.exitCode, exitStatus::done) << display.name << ": " << drawn.standardError.toStdString();
        EXPECT_EQ(drawn.standardError, QString()) << display.name;
        EXPECT_EQ(QImageReader(png).size(), QSize(576, 48)) << display.name;

        VelkoraPrintProcess text({QStringLiteral("preview"), job, QStringLiteral("--text")}, environmentWith(display));
        const VelkoraPrintRun printed = text.run();
        EXPECT_EQ(printed.exitCode, exitStatus::done) << display.name << ": " << printed.standardError.toStdString();
        EXPECT_EQ(printed.standardOutput, QByteArray("OK\n\n")) << display.name;
    }
}

TEST(UnreachableDisplay, ServeStartsAndStops)
{
    for (const UnreachableDisplay &display : displays) {
        QTemporaryDir folder;
        Server server({QStringLiteral("--listen"), QStringLiteral("127.0.0.1:0"), QStringLiteral("--dir"),
                       folder.path()},
                      environmentWith(display));
        EXPECT_NE(server.port(), 0) << display.name << ": " << server.log.toStdString();
        server.process->terminate();
        ASSERT_TRUE(server.waitForEnd()) << display.name;
        EXPECT_EQ(server.process->exitStatus(), QProcess::NormalExit) << display.name;
        // A stop signal ends serve with its own status.
        EXPECT_EQ(server.process->exitCode(), exitStatus::stopped) << display.name;
    }
}
