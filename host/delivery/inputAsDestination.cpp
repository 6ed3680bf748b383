#include "inputAsDestination.h"

#include "support/standardStreams.h"

#include <QtCore/QFile>

#include <sys/stat.h>
#include <unistd.h>

namespace velkora {

namespace {

// Only regular files: standard input and output on one terminal are one device.
bool regularFile(const QString &name, int standardDescriptor, struct stat *info)
{
    const int result = name == standardStreamName ? ::fstat(standardDescriptor, info)
                                                  : ::stat(QFile::encodeName(name).constData(), info);
    return result == 0 && S_ISREG(info->st_mode);
}

QString displayName(const QString &name, const QString &standardName)
{
    return name == standardStreamName ? standardName : name;
}

} // namespace

Outcome<Done> refuseInputAsDestination(const QStringList &inputs, const Destination &destination)
{
    if (destination.kind != Destination::File && destination.kind != Destination::Device)
        return done;
    struct stat output;
    if (!regularFile(destination.path, STDOUT_FILENO, &output))
        return done;
    for (const QString &input : inputs) {
        struct stat read;
        if (regularFile(input, STDIN_FILENO, &read) && read.st_dev == output.st_dev && read.st_ino == output.st_ino)
            return Failure(ExitStatus::Usage,
                           QStringLiteral("the destination %1 is the input %2: the job would replace it")
                               .arg(displayName(destination.path, QStringLiteral("standard output")),
                                    displayName(input, QStringLiteral("standard input"))));
    }
    return done;
}

} // namespace velkora
