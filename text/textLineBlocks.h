#ifndef VELKORA_TEXT_TEXTLINEBLOCKS_H
#define VELKORA_TEXT_TEXTLINEBLOCKS_H

// The lines of a text job, a block at a time, read from its inputs one after another
// in pieces of a fixed size: no more of the text is held than a piece, a block and the
// longest line. An input that begins with a byte-order mark is read in the encoding the
// mark names, whatever encoding is given.

#include "decodedTextCheck.h"
#include "printerLine.h"
#include "rereadableInput.h"
#include "lineLengthCheck.h"
#include "outcome.h"

#include <QtCore/QByteArray>
#include <QtCore/QStringList>
#include <QtCore/QTextCodec>
#include <QtCore/QVector>

#include <memory>

namespace velkora {

class TextLineBlocks
{
public:
    // Reads the inputs from their first byte, however often they were read before.
    // Each line is made into a printer line by printerLine, which outlives the reader.
    // Where encodingOption names the option that gives the encoding, an input not valid
    // in it is told with the likely encodings it reads whole in (likelyEncodings()).
    TextLineBlocks(const QVector<RereadableInput *> &inputs, const QTextCodec &codec, int maxLineBytes,
                   PrinterLine &printerLine, const QString &encodingOption);

    // The next lines, one printed line per input line with its CR LF or LF taken off;
    // none once every input is read. A byte sequence that is not valid in the encoding
    // stops the job: a receipt with replacement marks in place of prices or names is
    // worse than none. So does a line of more than maxLineBytes bytes, which is told
    // first when an input has both, and a line the printer line refuses.
    Outcome<QStringList> next();

private:
    Outcome<Done> startInput();
    Outcome<Done> readPiece(QStringList &block);
    Outcome<qint64> readPieceBytes();
    Outcome<Done> takeLines(QStringList &block, int &blockChars);
    Outcome<Done> appendLine(QStringList &block, QString line);
    Outcome<Done> endInput(QStringList &block);
    struct InvalidPlace
    {
        qint64 line;
        qint64 offset;
    };
    Outcome<InvalidPlace> firstInvalidPlace();
    Outcome<QString> likelyEncodingsHint();
    Outcome<bool> readsWhole(const QTextCodec &candidate);

    QVector<RereadableInput *> inputs;
    const QTextCodec &codec;
    int maxLineBytes;
    PrinterLine &printerLine;
    QString encodingOption;

    int current = -1;
    bool ended = true;
    // The current input's: codec, or the one its byte-order mark names.
    const QTextCodec *inputCodec = nullptr;
    std::unique_ptr<LineLengthCheck> lineLengths;
    std::unique_ptr<QTextCodec::ConverterState> decoding;
    std::unique_ptr<DecodedTextCheck> decodingCheck;
    QByteArray piece;
    qint64 offset = 0;
    qint64 lastPieceStart = 0;
    qint64 lineBreaks = 0;
    // Lines of this input given out.
    qint64 linesTaken = 0;
    // The decoded text of the last piece, taken from at textStart, and the start of a
    // line that runs on into the next piece.
    QString text;
    int textStart = 0;
    QString lineStart;
    // The bytes of the piece where decoding first failed; -1 while none has.
    qint64 invalidFrom = -1;
    qint64 invalidTo = -1;
};

} // namespace velkora

#endif
