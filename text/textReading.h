#ifndef VELKORA_TEXT_TEXTREADING_H
#define VELKORA_TEXT_TEXTREADING_H

// How a text's lines are read and made into the printer's: the same for velkora-print's
// text and print, whose options set it, and for the CUPS text filter.

#include <QtCore/QByteArray>
#include <QtCore/QString>

namespace velkora {

const int defaultMaxLineBytes = 1 << 20;
const int defaultTabColumns = 8;
const int mostTabColumns = 64;

struct TextReading
{
    QByteArray encoding = "UTF-8";
    // The option that names the encoding, told with the encodings a text reads whole in
    // when it is not valid in the one given; none where empty.
    QString encodingOption;
    int maxLineBytes = defaultMaxLineBytes;
    // A character GBK has no form for stops the job, in place of a warning.
    bool strict = false;
    // Printed in place of a character GBK has no form for: one that it has.
    QString standIn = QStringLiteral("?");
    // Tab stops, every so many columns.
    int tabColumns = defaultTabColumns;
    // Control bytes go to the printer as they are, tabs among them.
    bool raw = false;
};

} // namespace velkora

#endif
