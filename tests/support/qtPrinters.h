#ifndef VELKORA_TESTS_QTPRINTERS_H
#define VELKORA_TESTS_QTPRINTERS_H

// GoogleTest shows toolkit byte arrays as hex, so a failed comparison names the bytes.

#include "qtLineSwitches.h"

#include <QtCore/QByteArray>
#include <QtCore/QVector>

#include <ostream>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QByteArray &bytes, std::ostream *out)
{
    *out << '"' << qtlines::spacedHex(bytes).constData() << '"';
}

inline void PrintTo(const QVector<QByteArray> &list, std::ostream *out)
{
    *out << list.size() << " chunks {";
    for (int i = 0; i < list.size(); ++i) {
        *out << (i ? ", " : " ");
        PrintTo(list.at(i), out);
    }
    *out << " }";
}
QT_END_NAMESPACE

#endif
