#include "textLineBlocks.h"

#include "inputEncoding.h"

#include <algorithm>

namespace velkora {

namespace {

const int pieceBytes = 64 * 1024;
// Enough lines that a call of the plug-in is worth making, few enough that a block and
// its chunks stay small; a longer line makes a block of its own.
const int blockLines = 1000;
const int blockChars = 64 * 1024;

// A character that makes an encoding an unlikely guess: a control character but a line's
// own (a binary file decodes into many), or one for private use (ICU's GBK reads the
// byte 0xFF as U+F8F5).
bool unlikelyInText(QChar c)
{
    const bool lines = c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r');
    return (c.category() == QChar::Other_Control && !lines) || c.category() == QChar::Other_PrivateUse;
}

} // namespace

TextLineBlocks::TextLineBlocks(const QVector<RereadableInput *> &textInputs, const QTextCodec &textCodec, int maxBytes,
                               PrinterLine &line, const QString &option)
    : inputs(textInputs)
    , codec(textCodec)
    , maxLineBytes(maxBytes)
    , printerLine(line)
    , encodingOption(option)
{
}

Outcome<QStringList> TextLineBlocks::next()
{
    QStringList block;
    int blockSize = 0;
    while (block.size() < blockLines && blockSize < blockChars) {
        if (textStart < text.size()) {
            const Outcome<Done> taken = takeLines(block, blockSize);
            if (taken.failed())
                return taken.failure();
            continue;
        }
        if (ended) {
            if (current + 1 == inputs.size())
                break;
            ++current;
            const Outcome<Done> started = startInput();
            if (started.failed())
                return started.failure();
            continue;
        }
        const Outcome<Done> read = readPiece(block);
        if (read.failed())
            return read.failure();
    }
    return block;
}

Outcome<Done> TextLineBlocks::startInput()
{
    RereadableInput &input = *inputs.at(current);
    const Outcome<Done> started = input.start();
    if (started.failed())
        return started;
    ended = false;
    lineLengths = std::make_unique<LineLengthCheck>(input.name(), maxLineBytes);
    decoding = std::make_unique<QTextCodec::ConverterState>();
    offset = 0;
    lineBreaks = 0;
    linesTaken = 0;
    invalidFrom = invalidTo = -1;
    return done;
}

Outcome<Done> TextLineBlocks::readPiece(QStringList &block)
{
    piece.resize(pieceBytes);
    const Outcome<qint64> got = readPieceBytes();
    if (got.failed())
        return got.failure();
    if (offset == 0) {
        const QTextCodec *marked = byteOrderMarkCodec(piece.constData(), got.value());
        inputCodec = marked ? marked : &codec;
        decodingCheck = std::make_unique<DecodedTextCheck>(*inputCodec);
    }
    if (got.value() == 0)
        return endInput(block);
    const Outcome<Done> measured = lineLengths->check(piece.constData(), got.value());
    if (measured.failed())
        return measured;
    // Past an invalid sequence only the line lengths are still checked: a line too
    // long anywhere in the input is told before it.
    if (invalidFrom < 0) {
        text = inputCodec->toUnicode(piece.constData(), int(got.value()), decoding.get());
        textStart = 0;
        if (!decodingCheck->take(piece.constData(), got.value(), text, *decoding)) {
            invalidFrom = offset;
            invalidTo = offset + got.value();
            text.clear();
        } else {
            lineBreaks += text.count(QLatin1Char('\n'));
        }
    }
    lastPieceStart = offset;
    offset += got.value();
    return done;
}

// A pipe may give the first bytes one by one: the first piece holds enough of them for
// a byte-order mark.
Outcome<qint64> TextLineBlocks::readPieceBytes()
{
    RereadableInput &input = *inputs.at(current);
    qint64 size = 0;
    for (;;) {
        const Outcome<qint64> got = input.read(piece.data() + size, pieceBytes - size);
        if (got.failed())
            return got.failure();
        size += got.value();
        if (got.value() == 0 || offset > 0 || size >= longestByteOrderMark)
            return size;
    }
}

Outcome<Done> TextLineBlocks::takeLines(QStringList &block, int &blockSize)
{
    while (block.size() < blockLines && blockSize < blockChars) {
        const int lineEnd = text.indexOf(QLatin1Char('\n'), textStart);
        if (lineEnd < 0) {
            lineStart += text.midRef(textStart);
            text.clear();
            textStart = 0;
            return done;
        }
        QString line = lineStart + text.midRef(textStart, lineEnd - textStart);
        lineStart.clear();
        textStart = lineEnd + 1;
        const Outcome<Done> appended = appendLine(block, line);
        if (appended.failed())
            return appended;
        blockSize += block.constLast().size();
    }
    return done;
}

Outcome<Done> TextLineBlocks::appendLine(QStringList &block, QString line)
{
    if (line.endsWith(QLatin1Char('\r')))
        line.chop(1);
    const Outcome<QString> made = printerLine.made(line, inputs.at(current)->name(), ++linesTaken);
    if (made.failed())
        return made.failure();
    block.append(made.value());
    return done;
}

Outcome<Done> TextLineBlocks::endInput(QStringList &block)
{
    ended = true;
    RereadableInput &input = *inputs.at(current);
    input.finish();
    // A sequence cut off by the end of the input is left pending, not counted as invalid.
    if (invalidFrom < 0 && !decodingCheck->end(*decoding)) {
        invalidFrom = lastPieceStart;
        invalidTo = offset;
    }
    if (invalidFrom >= 0) {
        const Outcome<InvalidPlace> place = firstInvalidPlace();
        if (place.failed())
            return place.failure();
        const Outcome<QString> hint = likelyEncodingsHint();
        if (hint.failed())
            return hint.failure();
        return Failure(ExitStatus::Input, QStringLiteral("%1, line %2, offset %3: not valid %4 text%5")
                                              .arg(input.name())
                                              .arg(place.value().line)
                                              .arg(place.value().offset)
                                              .arg(QString::fromLatin1(inputCodec->name()), hint.value()));
    }
    if (lineStart.isEmpty())
        return done;
    const QString line = lineStart;
    lineStart.clear();
    return appendLine(block, line);
}

// Only asked once a decode has failed: reads the input again up to a little before the
// piece where it failed, then feeds the rest one byte at a time until the check first
// fails, and counts the line breaks given out by then. The place is where the last
// character read whole ends.
Outcome<TextLineBlocks::InvalidPlace> TextLineBlocks::firstInvalidPlace()
{
    RereadableInput &input = *inputs.at(current);
    const Outcome<Done> started = input.start();
    if (started.failed())
        return started.failure();
    // A sequence that began in the piece before.
    const qint64 bytewiseFrom = qMax<qint64>(0, invalidFrom - 16);
    QTextCodec::ConverterState state;
    DecodedTextCheck check(*inputCodec);
    InvalidPlace place{1, bytewiseFrom};
    qint64 at = 0;
    bool valid = true;
    while (valid && at < invalidTo) {
        const qint64 wanted = at < bytewiseFrom ? qMin<qint64>(pieceBytes, bytewiseFrom - at) : 1;
        piece.resize(int(wanted));
        const Outcome<qint64> got = input.read(piece.data(), wanted);
        if (got.failed())
            return got.failure();
        if (got.value() == 0)
            break;
        const QString decoded = inputCodec->toUnicode(piece.constData(), int(got.value()), &state);
        valid = check.take(piece.constData(), got.value(), decoded, state);
        at += got.value();
        if (!valid)
            break;
        place.line += decoded.count(QLatin1Char('\n'));
        if (at > bytewiseFrom && !decoded.isEmpty() && !decoded.back().isHighSurrogate())
            place.offset = at;
    }
    input.finish();
    return place;
}

// The encodings, likely ones first, that the whole input reads as text in, and the option
// that takes the first: " (it reads as GBK or windows-1252: try --encoding GBK)". Not for
// an input whose byte-order mark names its encoding.
Outcome<QString> TextLineBlocks::likelyEncodingsHint()
{
    if (encodingOption.isEmpty() || inputCodec != &codec)
        return QString();
    QStringList names;
    for (const QTextCodec *candidate : likelyEncodings(codec)) {
        const Outcome<bool> whole = readsWhole(*candidate);
        if (whole.failed())
            return whole.failure();
        if (whole.value())
            names.append(QString::fromLatin1(candidate->name()));
    }
    if (names.isEmpty())
        return QString();
    return QStringLiteral(" (it reads as %1: try %2 %3)")
        .arg(names.join(QStringLiteral(" or ")), encodingOption, names.constFirst());
}

Outcome<bool> TextLineBlocks::readsWhole(const QTextCodec &candidate)
{
    RereadableInput &input = *inputs.at(current);
    const Outcome<Done> started = input.start();
    if (started.failed())
        return started.failure();
    QTextCodec::ConverterState state;
    DecodedTextCheck check(candidate);
    bool valid = true;
    for (;;) {
        piece.resize(pieceBytes);
        const Outcome<qint64> got = input.read(piece.data(), pieceBytes);
        if (got.failed())
            return got.failure();
        if (got.value() == 0)
            break;
        const QString decoded = candidate.toUnicode(piece.constData(), int(got.value()), &state);
        valid = check.take(piece.constData(), got.value(), decoded, state)
                && std::none_of(decoded.cbegin(), decoded.cend(), unlikelyInText);
        if (!valid)
            break;
    }
    input.finish();
    return valid && check.end(state);
}

} // namespace velkora
