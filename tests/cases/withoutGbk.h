#ifndef VELKORA_TESTS_WITHOUTGBK_H
#define VELKORA_TESTS_WITHOUTGBK_H

// A process where the toolkit finds no "GBK" codec (on Qt 4 the Chinese codecs are a
// plug-in a host may fail to deploy): every line still gets its line chunk and its line
// break chunk, ASCII lines go out unchanged, cut at their first zero.

#include "velkora9.h"

#include <QtCore/QTextCodec>

#include <string>

namespace jobcases {

// The empty string when the plug-in behaves; else what went wrong.
inline std::string checkWithoutGbk(Velkora9PrintTextDataFunction printTextData)
{
    if (QTextCodec::codecForName("GBK"))
        return "the toolkit still finds a GBK codec: the process is not set up without one";
    const QStringList lines = QStringList() << QString::fromLatin1("OK") << QString()
                                            << QString::fromUtf8("\xE4\xB8\xAD\xE6\x96\x87 and ASCII")
                                            << QString::fromLatin1("A\0B", 3) << QString::fromLatin1("last line");
    const QByteArray expectedAscii[] = {"OK", "", "", "A", "last line"};
    QVector<QByteArray> sendList;
    sendList.append(QByteArray("earlier"));
    if (printTextData(lines, sendList) != 1)
        return "printTextData did not answer 1";
    if (sendList.size() != 1 + 2 * lines.size())
        return "the send list holds " + std::to_string(sendList.size()) + " chunks, not "
               + std::to_string(1 + 2 * lines.size());
    if (sendList.at(0) != "earlier")
        return "the chunk already in the send list changed";
    for (int i = 0; i < lines.size(); ++i) {
        const QByteArray &chunk = sendList.at(1 + 2 * i);
        if (sendList.at(2 + 2 * i) != "\r\n")
            return "line " + std::to_string(i) + " is not followed by a line break chunk";
        if (i == 2 ? !chunk.endsWith(" and ASCII") : chunk != expectedAscii[i])
            return "line " + std::to_string(i) + " went out as \"" + chunk.toHex().constData() + "\" (hex)";
    }
    return {};
}

} // namespace jobcases

#endif
