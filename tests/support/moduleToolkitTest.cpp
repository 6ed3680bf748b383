// The libraries a module names, read from the file alone: the built module, and files
// cut short or of no known kind, whose reading must stay within them.

#include "moduleToolkit.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using velkora::moduleToolkit;
using velkora::neededLibraries;

QByteArray builtModule()
{
    QFile file(QStringLiteral(VELKORA9_MODULE_PATH));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString written(const QTemporaryDir &dir, const QByteArray &bytes)
{
    QFile file(dir.filePath(QStringLiteral("module")));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return QString();
    return file.fileName();
}

TEST(ModuleToolkit, TheBuiltModuleNeedsTheToolkitOfItsLine)
{
    EXPECT_TRUE(neededLibraries(QStringLiteral(VELKORA9_MODULE_PATH)).contains(QStringLiteral("libQt5Core.so.5")));
    EXPECT_EQ(moduleToolkit(QStringLiteral(VELKORA9_MODULE_PATH)).qtLine, 5);
}

TEST(ModuleToolkit, AFileCutShortOrOfNoKnownKindNamesNothing)
{
    const QByteArray module = builtModule();
    ASSERT_FALSE(module.isEmpty());
    QTemporaryDir dir;
    const QByteArray cases[] = {QByteArray(),
                                QByteArray("MZ"),
                                QByteArray("\x7F"
                                           "ELF"),
                                module.left(64),
                                module.left(1024),
                                QByteArray("MZ") + QByteArray(200, '\xFF'),
                                QByteArray("not a module at all\n")};
    for (const QByteArray &bytes : cases) {
        const QString path = written(dir, bytes);
        ASSERT_FALSE(path.isEmpty());
        EXPECT_EQ(moduleToolkit(path).qtLine, 0) << bytes.size() << " bytes";
    }
    EXPECT_TRUE(neededLibraries(dir.filePath(QStringLiteral("no-such-file"))).isEmpty());
}

} // namespace
