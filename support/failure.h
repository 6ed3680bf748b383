#ifndef VELKORA_SUPPORT_FAILURE_H
#define VELKORA_SUPPORT_FAILURE_H

// Errors travel as values up to main, which prints the sentence and exits with the status.

#include <QtCore/QString>
#include <QtCore/QStringList>

namespace velkora {

// What velkora-print's exit status says about the run, one cause to a number.
enum class ExitStatus {
    Done = 0,
    Usage = 2,    // wrong usage
    Input = 3,    // input unreadable, invalid or over a limit
    Plugin = 4,   // plug-in missing or incomplete
    Delivery = 5, // job not (wholly) delivered
    Output = 6,   // our own output not written: a drawing, a saved job, the serve folder
    Serving = 7,  // cannot serve: listen, signals, no file handle for a connection
    Memory = 8,   // memory exhausted
    Stopped = 130 // stopped by SIGINT or SIGTERM
};

// The table as --help shows it: "Exit status:", then one status a line (exitStatus.cpp).
QString exitStatusTable();

class Failure
{
public:
    Failure(ExitStatus status, const QString &message) : exitStatus(status), text(message), pieces{message} {}
    // Over a limit that the host lets its user set: the sentence in pieces, with the
    // setting's name ("max-length") between each two, so that every host names the
    // setting as its own users give it.
    Failure(ExitStatus status, const QString &setting, const QStringList &sentencePieces)
        : exitStatus(status)
        , text(sentencePieces.join(QStringLiteral("--") + setting))
        , limitSetting(setting)
        , pieces(sentencePieces)
    {
    }

    ExitStatus status() const { return exitStatus; }
    // The sentence, a setting in it named as velkora-print's option: "--max-length".
    const QString &message() const { return text; }
    // The setting of the limit the failure is over; empty for a failure over none.
    const QString &setting() const { return limitSetting; }
    // The sentence, a setting in it named after settingPrefix: "-o " gives "-o max-length".
    QString message(const QString &settingPrefix) const { return pieces.join(settingPrefix + limitSetting); }
    // The same failure, its sentence led by what it is about: "where: message".
    Failure about(const QString &where) const
    {
        QStringList led = pieces;
        led.first().prepend(where + QStringLiteral(": "));
        return Failure(exitStatus, limitSetting, led);
    }

private:
    ExitStatus exitStatus;
    QString text;
    QString limitSetting;
    QStringList pieces;
};

} // namespace velkora

#endif
