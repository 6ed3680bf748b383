#ifndef VELKORA_TESTS_HOST_JOBREADING_H
#define VELKORA_TESTS_HOST_JOBREADING_H

// A picture job read back as the printer prints it: dot lines upright, '#' for a
// dark dot and '.' for blank paper, 576 to a line.

#include <QtCore/QByteArray>
#include <QtCore/QStringList>

#include <ostream>

// GoogleTest shows a failed comparison of lines as the lines themselves.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE

// Empty when the job is not raster row commands followed by the eight-line feed.
QStringList printedLines(const QByteArray &job);

double darkShare(const QStringList &lines);

#endif
