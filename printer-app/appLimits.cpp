/*
 * Turns the server's -o options into an AppLimits and holds the one copy that the rest of the
 * server reads. appLimitsFrom only parses and stops at the first wrong value, so a refused command
 * line leaves the held limits as they were; setAppLimits then stores the result. The held copy has
 * no lock, which is why it has to be set before job threads read it.
 */
#include "appLimits.h"

#include <QtCore/QString>

#include <cmath>

namespace velkora {

namespace {

AppLimits limits;
const double mostWriteTimeoutSeconds = 86400;

// All three texts go in with one arg() call, so a "%3" typed in the value is shown as typed and
// not filled in.
Failure badSetting(const char *name, const char *value, const QString &range)
{
    return Failure(ExitStatus::Usage,
                   QStringLiteral("-o %1=%2: give %3").arg(QLatin1String(name), QString::fromLocal8Bit(value), range));
}

} // namespace

Outcome<AppLimits> appLimitsFrom(int optionCount, cups_option_t *options)
{
    AppLimits read;
    // An option that is not given comes back null, and the default already in read stays.
    if (const char *value = cupsGetOption(maxPixelsSetting, optionCount, options)) {
        bool ok = false;
        read.maxPixels = QString::fromLatin1(value).toLongLong(&ok);
        if (!ok || read.maxPixels < 1 || read.maxPixels > mostMaxPixels)
            return badSetting(maxPixelsSetting, value,
                              QStringLiteral("a number of pixels from 1, at most %1").arg(mostMaxPixels));
    }
    if (const char *value = cupsGetOption(maxLengthSetting, optionCount, options)) {
        bool ok = false;
        read.maxPaperMetres = QString::fromLatin1(value).toDouble(&ok);
        if (!ok || !(read.maxPaperMetres > 0) || read.maxPaperMetres > longestMaxLength)
            return badSetting(maxLengthSetting, value,
                              QStringLiteral("metres above 0, at most %1").arg(longestMaxLength));
    }
    if (const char *value = cupsGetOption(maxLineBytesSetting, optionCount, options)) {
        bool ok = false;
        read.maxLineBytes = QString::fromLatin1(value).toInt(&ok);
        if (!ok || read.maxLineBytes < 1 || read.maxLineBytes > mostMaxLineBytes)
            return badSetting(maxLineBytesSetting, value,
                              QStringLiteral("a number of bytes from 1, at most %1").arg(mostMaxLineBytes));
    }
    if (const char *value = cupsGetOption("write-timeout", optionCount, options)) {
        bool ok = false;
        const double seconds = QString::fromLatin1(value).toDouble(&ok);
        if (!ok || !(seconds > 0) || seconds > mostWriteTimeoutSeconds)
            return badSetting("write-timeout", value,
                              QStringLiteral("seconds above 0, at most %1").arg(mostWriteTimeoutSeconds));
        // 2.5 seconds become 2500 ms; 0.0004 would round to 0 and is raised to 1. The upper bound
        // gives 86400000 ms, which fits an int.
        read.writeTimeoutMs = qMax(1, int(std::lround(seconds * 1000)));
    }
    return read;
}

void setAppLimits(const AppLimits &given)
{
    limits = given;
}

const AppLimits &appLimits()
{
    return limits;
}

QString appWords(const Failure &failure)
{
    return failure.message(QStringLiteral("-o "));
}

} // namespace velkora
