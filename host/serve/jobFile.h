#ifndef VELKORA_HOST_SERVE_JOBFILE_H
#define VELKORA_HOST_SERVE_JOBFILE_H

// A job's file while it arrives: claimed by its JobFolder as NNNNNN.receiving, locked
// until it takes its final name, so that a server starting there leaves it alone. Written
// straight through its descriptor: no buffer holds bytes back, and a failure is the
// system's own.

#include "outcome.h"

#include <QtCore/QDir>

namespace velkora {

class JobFile
{
public:
    // Lets the file go under the name it has.
    ~JobFile();
    JobFile(const JobFile &) = delete;
    JobFile &operator=(const JobFile &) = delete;

    int number() const { return jobNumber; }
    QString path() const;
    // Bytes the disk has taken.
    qint64 written() const { return bytesWritten; }
    // The failure says why in the system's words; what the disk took of data stays.
    Outcome<Done> write(const char *data, qint64 size);
    // Gives the file its name in the folder, never replacing a file there, and lets it go.
    Outcome<Done> rename(const QString &name);

private:
    friend class JobFolder;
    JobFile(const QDir &folder, int number, const QString &name, int descriptor);

    const QDir folder;
    const int jobNumber;
    int descriptor;
    QString name;
    qint64 bytesWritten = 0;
};

// Whether descriptor (the C runtime's) is still the file at path, and not through a
// link: a name can be taken away meanwhile.
bool isStillNamed(int descriptor, const QString &path);

} // namespace velkora

#endif
