#ifndef VELKORA_ENCODE_TEXTLINEENCODING_H
#define VELKORA_ENCODE_TEXTLINEENCODING_H

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVector>

namespace velkora {

// The bytes one text line goes out as: its GBK encoding up to the first zero byte,
// through the toolkit's 8-bit strings and back.
QByteArray lineChunk(const QString &line);

// Appends a line chunk and a line break chunk for every line, after what sendList holds.
void appendTextLines(const QStringList &lines, QVector<QByteArray> &sendList);

} // namespace velkora

#endif
