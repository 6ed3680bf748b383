#ifndef VELKORA_SUPPORT_LINELENGTHCHECK_H
#define VELKORA_SUPPORT_LINELENGTHCHECK_H

// Input checked piece by piece as it is read, each line held to a length: an input
// that never ends a line (/dev/zero, a stuck producer) ends in an error, not in all of
// memory, and no line need be held whole to be measured.

#include "outcome.h"

#include <QtCore/QString>
#include <QtCore/QtGlobal>

namespace velkora {

// The setting of the limit, named as each host lets it be set.
const char maxLineBytesSetting[] = "max-line-bytes";

class LineLengthCheck
{
public:
    // name is the input's name for the message.
    LineLengthCheck(const QString &name, int maxLineBytes);

    // The next bytes of the input; the failure names the first line of more than
    // maxLineBytes bytes (its line break not counted) as soon as a piece shows it. A
    // line ends with a line-feed byte, as it does in UTF-8 and every other encoding
    // that keeps ASCII's bytes.
    Outcome<Done> check(const char *piece, qint64 size);

private:
    QString name;
    int maxLineBytes;
    qint64 line = 1;
    qint64 lineBytes = 0;
};

} // namespace velkora

#endif
