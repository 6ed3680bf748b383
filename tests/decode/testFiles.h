#ifndef VELKORA_TESTS_TESTFILES_H
#define VELKORA_TESTS_TESTFILES_H

#include <QtCore/QByteArray>
#include <QtCore/QFile>
#include <QtCore/QString>

inline QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

#endif
