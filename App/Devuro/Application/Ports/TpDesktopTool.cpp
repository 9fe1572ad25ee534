/*
 * Looks a helper program up on the PATH, starts it directly and turns its exit, or its still
 * running after the wait, into one of three outcomes.
 */
#include "TpDesktopTool.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>

bool TpDesktopTool::isAvailable(const QString& program)
{
    return !QStandardPaths::findExecutable(program).isEmpty();
}

TpDesktopTool::Outcome TpDesktopTool::run(const QString& program, const QStringList& arguments)
{
    const QString path = QStandardPaths::findExecutable(program);
    if (path.isEmpty())
        return kNotFound;
    // The application object is the parent, so a helper that outlives the wait still has an owner;
    // the paths on which it failed to start or has ended delete it themselves.
    QProcess* process = new QProcess(QCoreApplication::instance());
    process->setProgram(path);
    process->setArguments(arguments);
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->start();
    if (!process->waitForStarted()) {
        delete process;
        return kFailed;
    }
    // Blocks the calling thread for up to kWaitMilliseconds, 10 seconds.
    if (!process->waitForFinished(kWaitMilliseconds)) {
        // Still running: it is let go and frees itself when it ends.
        QObject::connect(process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), process,
                         &QObject::deleteLater);
        return kAccepted;
    }
    const bool accepted = process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0;
    delete process;
    return accepted ? kAccepted : kFailed;
}
