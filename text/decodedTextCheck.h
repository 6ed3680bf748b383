#ifndef VELKORA_TEXT_DECODEDTEXTCHECK_H
#define VELKORA_TEXT_DECODEDTEXTCHECK_H

// Whether what a codec made of an input is what the input holds. The toolkit's own
// Unicode codecs count invalid bytes, but pass a lone UTF-16 surrogate; the others
// (ICU's, on Debian: GBK, GB18030, Big5, Shift_JIS...) count nothing and put U+FFFD
// in place of what they cannot read, which is told apart here from a U+FFFD the
// input encodes.

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QTextCodec>

namespace velkora {

class DecodedTextCheck
{
public:
    explicit DecodedTextCheck(const QTextCodec &codec);

    // The next bytes of the input and what the decoder, with state, made of them so
    // far; false from the first time they do not agree.
    bool take(const char *bytes, qint64 size, const QString &text, const QTextCodec::ConverterState &state);
    // At the end of the input, with the decoder's state: false when a sequence or a
    // surrogate pair is cut off.
    bool end(QTextCodec::ConverterState &state);

private:
    bool takeText(const QString &text);

    const QTextCodec &codec;
    // The codec counts invalid bytes itself.
    bool countsInvalid;
    // The input's bytes for U+FFFD; empty where the codec has none.
    QByteArray replacementForm;
    // The last bytes of the input, where a form may begin that the next bytes end.
    QByteArray tail;
    qint64 replacementsInBytes = 0;
    qint64 replacementsInText = 0;
    bool highSurrogateLast = false;
    bool valid = true;
};

} // namespace velkora

#endif
