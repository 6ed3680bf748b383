#ifndef VELKORA_HOST_SERVE_JOBFILE_H
#define VELKORA_HOST_SERVE_JOBFILE_H

// A job's file while it arrives: made as NNNNNN.receiving under the first number that no
// file in the folder has, even with other servers on the same folder, and locked until it
// takes its final name, so that a server starting there leaves it alone.

#include <QtCore/QDir>
#include <QtCore/QFile>

#include <memory>

namespace velkora {

class JobFile
{
public:
    // Made under the first free number from nextNumber on; nextNumber is left past it.
    // Null, with why set, when the folder takes no file.
    static std::unique_ptr<JobFile> claim(const QDir &folder, int &nextNumber, QString &why);
    // Lets the file go under the name it has.
    ~JobFile();
    JobFile(const JobFile &) = delete;
    JobFile &operator=(const JobFile &) = delete;

    int number() const { return jobNumber; }
    QString path() const;
    bool write(const char *data, qint64 size);
    // The bytes still in the buffer reach the disk, or the write fails here.
    bool flush();
    QString errorString() const { return file.errorString(); }
    // Gives the file its name in the folder, never replacing a file there, and lets it go.
    bool rename(const QString &name, QString &why);

private:
    JobFile(const QDir &folder, int number, int descriptor);

    const QDir folder;
    const int jobNumber;
    int descriptor;
    QString name;
    QFile file;
};

// Whether descriptor is still the file at path: a name can be taken away meanwhile.
bool isStillNamed(int descriptor, const QString &path);
// Renames from to to, failing where to is there already.
bool renameWithoutReplacing(const QString &from, const QString &to, QString &why);

} // namespace velkora

#endif
