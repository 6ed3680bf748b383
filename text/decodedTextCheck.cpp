#include "decodedTextCheck.h"

namespace velkora {

namespace {

const QChar replacement(QChar::ReplacementCharacter);

// The toolkit's own codecs, by MIB: UTF-8, UTF-16 and UTF-32 in each byte order.
bool countsInvalidItself(int mib)
{
    static const int ownCodecs[] = {106, 1013, 1014, 1015, 1017, 1018, 1019};
    for (const int own : ownCodecs)
        if (mib == own)
            return true;
    return false;
}

QByteArray replacementFormIn(const QTextCodec &codec)
{
    if (!codec.canEncode(replacement))
        return {};
    QTextCodec::ConverterState state(QTextCodec::IgnoreHeader);
    return codec.fromUnicode(&replacement, 1, &state);
}

} // namespace

DecodedTextCheck::DecodedTextCheck(const QTextCodec &textCodec)
    : codec(textCodec)
    , countsInvalid(countsInvalidItself(textCodec.mibEnum()))
    , replacementForm(countsInvalid ? QByteArray() : replacementFormIn(textCodec))
{
}

bool DecodedTextCheck::take(const char *bytes, qint64 size, const QString &text,
                            const QTextCodec::ConverterState &state)
{
    if (!valid)
        return false;
    if (state.invalidChars > 0)
        return valid = false;
    if (!countsInvalid && !replacementForm.isEmpty()) {
        // The tail is shorter than a form: what it holds is counted only once the
        // form's last bytes come.
        const QByteArray seen = tail + QByteArray::fromRawData(bytes, int(size));
        replacementsInBytes += seen.count(replacementForm);
        tail = seen.right(replacementForm.size() - 1);
    }
    return takeText(text);
}

bool DecodedTextCheck::takeText(const QString &text)
{
    for (const QChar c : text) {
        if (highSurrogateLast != c.isLowSurrogate())
            return valid = false;
        highSurrogateLast = c.isHighSurrogate();
        if (c == replacement && !countsInvalid && ++replacementsInText > replacementsInBytes)
            return valid = false;
    }
    return true;
}

bool DecodedTextCheck::end(QTextCodec::ConverterState &state)
{
    if (!valid || state.remainingChars > 0 || highSurrogateLast)
        return valid = false;
    if (countsInvalid)
        return true;
    // A decoder that keeps a cut-off sequence to itself gives it up as U+FFFD before
    // a line feed, which ends no sequence in these encodings.
    const QString last = codec.toUnicode("\n", 1, &state);
    return valid = !last.contains(replacement);
}

} // namespace velkora
