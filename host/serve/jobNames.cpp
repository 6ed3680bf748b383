#include "jobNames.h"

#include <QtCore/QRegularExpression>

namespace velkora {

QString jobName(int number)
{
    return QStringLiteral("%1").arg(number, 6, 10, QLatin1Char('0'));
}

QString receivingName(int number)
{
    return jobName(number) + QStringLiteral(".receiving");
}

QStringList namesOf(int number)
{
    const QString name = jobName(number);
    return {receivingName(number),
            name + QStringLiteral(".bin"),
            name + QStringLiteral(".png"),
            name + QStringLiteral(".not-drawn.txt"),
            name + QStringLiteral(".partial.bin"),
            name + QStringLiteral(".partial.png"),
            name + QStringLiteral(".partial.not-drawn.txt")};
}

int firstFreeNumber(const QDir &folder)
{
    static const QRegularExpression jobFile(QStringLiteral("^([0-9]{6,9})\\."));
    int highest = 0;
    for (const QString &name : folder.entryList(QDir::Files | QDir::System | QDir::Hidden)) {
        const QRegularExpressionMatch match = jobFile.match(name);
        if (match.hasMatch())
            highest = qMax(highest, match.captured(1).toInt());
    }
    return highest + 1;
}

int receivingNumber(const QString &name)
{
    // Anchored to the whole name: $ alone would also take a name with a line break at its end.
    static const QRegularExpression receiving(
        QRegularExpression::anchoredPattern(QStringLiteral("([0-9]{6,9})\\.receiving")));
    const QRegularExpressionMatch match = receiving.match(name);
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

} // namespace velkora
