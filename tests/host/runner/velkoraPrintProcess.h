#ifndef VELKORA_TESTS_VELKORAPRINTPROCESS_H
#define VELKORA_TESTS_VELKORAPRINTPROCESS_H

// The built velkora-print, run as a user runs it.

#include <QtCore/QByteArray>
#include <QtCore/QProcess>
#include <QtCore/QProcessEnvironment>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <memory>

struct VelkoraPrintRun
{
    int exitCode = -1;
    QByteArray standardOutput;
    QString standardError;
};

// A test that sets up the child as a shell would, with a ulimit say, overrides
// setupChildProcess.
class VelkoraPrintProcess : public QProcess
{
public:
    explicit VelkoraPrintProcess(const QStringList &arguments,
                                 const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment());

    // Starts it with the input on its standard input and waits for the end. Where this
    // thread has an event loop, it keeps turning meanwhile, so printers the test
    // serves keep answering.
    VelkoraPrintRun run(const QByteArray &input = QByteArray());
};

VelkoraPrintRun runVelkoraPrint(const QStringList &arguments, const QByteArray &input = QByteArray(),
                                const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment());

// Started and left running, for commands that run alongside others.
std::unique_ptr<QProcess>
startVelkoraPrint(const QStringList &arguments,
                  const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment());

#endif
