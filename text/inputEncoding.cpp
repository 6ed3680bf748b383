/*
 * Finds the codec a text is to be read with: from a given name, from a byte-order mark, or as a
 * list of guesses. A name that leads to no codec becomes a Usage failure, with the name passed
 * through escapedControls for the message. likelyEncodings uses the same system lookup but drops
 * its failure, so a guess that cannot be had is left out.
 */
#include "inputEncoding.h"

#include "messageWords.h"
#include "processControl.h"

#include <algorithm>
#include <cstring>

namespace velkora {

const char systemEncodingName[] = "ANSI";

namespace {

Outcome<const QTextCodec *> systemCodec()
{
    // The first name the toolkit knows wins. The failure tells names.value(0), which is empty
    // rather than out of bounds when there are no names.
    const QList<QByteArray> names = systemCharsetNames();
    for (const QByteArray &name : names)
        if (const QTextCodec *codec = QTextCodec::codecForName(name))
            return codec;
    return Failure(ExitStatus::Usage,
                   QStringLiteral("the system's character set %1, which %2 stands for, is not one the toolkit knows")
                       .arg(escapedControls(QString::fromLatin1(names.value(0))),
                            QString::fromLatin1(systemEncodingName)));
}

} // namespace

Outcome<const QTextCodec *> textCodecNamed(const QByteArray &name)
{
    if (name.compare(systemEncodingName, Qt::CaseInsensitive) == 0)
        return systemCodec();
    if (const QTextCodec *codec = QTextCodec::codecForName(name))
        return codec;
    return Failure(ExitStatus::Usage,
                   QStringLiteral("unknown text encoding %1").arg(escapedControls(QString::fromLatin1(name))));
}

const QTextCodec *byteOrderMarkCodec(const char *bytes, qint64 size)
{
    const struct
    {
        const char *mark;
        const char *codec;
    } marks[] = {{"\xEF\xBB\xBF", "UTF-8"}, {"\xFF\xFE", "UTF-16LE"}, {"\xFE\xFF", "UTF-16BE"}};
    for (const auto &mark : marks) {
        const qint64 length = qint64(std::strlen(mark.mark));
        // The size is compared first, so that memcmp reads nothing past a short or empty input.
        if (size >= length && std::memcmp(bytes, mark.mark, size_t(length)) == 0)
            return QTextCodec::codecForName(mark.codec);
    }
    return nullptr;
}

QVector<const QTextCodec *> likelyEncodings(const QTextCodec &failed)
{
    const Outcome<const QTextCodec *> system = systemCodec();
    const QVector<const QTextCodec *> candidates{
        QTextCodec::codecForName("UTF-8"), system.failed() ? nullptr : system.value(), QTextCodec::codecForName("GBK"),
        QTextCodec::codecForName("windows-1252")};
    QVector<const QTextCodec *> likely;
    for (const QTextCodec *codec : candidates) {
        // Dereferences codec, which is null for a candidate that was not found, so the condition
        // below must test codec before calling this.
        const auto same = [&](const QTextCodec *other) { return other->mibEnum() == codec->mibEnum(); };
        if (codec && !same(&failed) && std::none_of(likely.cbegin(), likely.cend(), same))
            likely.append(codec);
    }
    return likely;
}

} // namespace velkora
