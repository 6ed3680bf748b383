#include "destination.h"

#include "fileSystem.h"
#include "standardStreams.h"

namespace velkora {

namespace {

// Only regular files: standard input and output on one terminal are one device.
std::optional<FileIdentity> regularFile(const QString &name, StandardStream standard)
{
    return name == standardStreamName ? regularFileIdentity(standard) : regularFileIdentity(name);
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
    const std::optional<FileIdentity> output = regularFile(destination.path, StandardStream::output);
    if (!output)
        return done;
    for (const QString &input : inputs) {
        if (regularFile(input, StandardStream::input) == output)
            return Failure(ExitStatus::Usage,
                           QStringLiteral("the destination %1 is the input %2: the job would replace it")
                               .arg(displayName(destination.path, QStringLiteral("standard output")),
                                    displayName(input, QStringLiteral("standard input"))));
    }
    return done;
}

} // namespace velkora
