#ifndef VELKORA_TESTS_TESTFILES_H
#define VELKORA_TESTS_TESTFILES_H

// Real files for the tests, read and written whole.

#include <QtCore/QByteArray>
#include <QtCore/QFile>
#include <QtCore/QString>

// Empty when the file cannot be read.
inline QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Whether the file now holds exactly bytes.
inline bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

#endif
