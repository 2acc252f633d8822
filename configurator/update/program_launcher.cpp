#include "update/program_launcher.h"

#include "look/input_blocker.h"
#include "update/boot_command_line.h"
#include "update/process_arguments.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QProcess>
#include <QTimer>

ProgramLauncher::Result ProgramLauncher::Start_Program(const QString &NomeSW, const QStringList &Arguments,
                                                       int tipo) {
    Q_UNUSED(tipo);
    Result r;
    const QStringList arguments = m_settings.leadingArguments + Arguments;
    QString line;
    if (process_arguments::windowsRule(m_settings.windowsRule)) {
        line = boot_command_line::windowsCommandLine(arguments, &r.error);
        if (!r.error.isEmpty())
            return r;
    }
    // No parent: a QProcess destroyed while its program runs would kill it.
    auto *proc = new QProcess;
    proc->setProcessEnvironment(m_settings.Environment);
    // No pipes to us: a program that outlives the configurator must not die writing to one.
    proc->setStandardInputFile(QProcess::nullDevice());
    proc->setStandardOutputFile(QProcess::nullDevice());
    proc->setStandardErrorFile(QProcess::nullDevice());
    proc->setProgram(NomeSW);
    process_arguments::set(*proc, arguments, line);
    proc->start(QIODevice::NotOpen);
    if (!proc->waitForStarted(10000)) {
        r.error = proc->errorString();
        delete proc;
        return r;
    }
    r.pid = proc->processId();

    if (proc->state() != QProcess::NotRunning) {
        QEventLoop loop;
        QTimer bound;
        bound.setSingleShot(true);
        connect(&bound, &QTimer::timeout, &loop, &QEventLoop::quit);
        connect(proc, &QProcess::finished, &loop, &QEventLoop::quit);
        InputBlocker blocker;
        bound.start(m_settings.waitMs);
        loop.exec();
    }

    if (proc->state() != QProcess::NotRunning) {
        r.outcome = Outcome::StillRunning;
        // Left running: the object is freed only when the program ends by itself, and simply
        // abandoned if the configurator ends first.
        connect(proc, &QProcess::finished, proc, &QObject::deleteLater);
        return r;
    }
    r.outcome = Outcome::Ended;
    r.exitCode = proc->exitCode();
    delete proc;
    return r;
}
