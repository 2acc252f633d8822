#include "program_launcher.h"

#include "input_blocker.h"
#include "split_command_line.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QProcess>
#include <QTimer>

QStringList Program_Launcher::Arguments_For(const QString &Parameter) const {
    return settings_.Leading_Arguments + ser48260::Split_Command_Line(Parameter);
}

Program_Launcher::Result Program_Launcher::Start_Program(const QString &NomeSW, const QString &Parameter,
                                                         int tipo) {
    Q_UNUSED(tipo);
    Result r;
    // No parent: a QProcess destroyed while its program runs would kill it.
    auto *proc = new QProcess;
    proc->setProcessEnvironment(settings_.Environment);
    // No pipes to us: a program that outlives the configurator must not die writing to one.
    proc->setStandardInputFile(QProcess::nullDevice());
    proc->setStandardOutputFile(QProcess::nullDevice());
    proc->setStandardErrorFile(QProcess::nullDevice());
#ifdef Q_OS_WIN
    proc->setProgram(NomeSW);
    proc->setNativeArguments(
        (settings_.Leading_Arguments.isEmpty() ? QString() : settings_.Leading_Arguments.join(u' ') + u' ') +
        Parameter);
#else
    proc->setProgram(NomeSW);
    proc->setArguments(Arguments_For(Parameter));
#endif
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
        Input_Blocker blocker;
        bound.start(settings_.Wait_Ms);
        loop.exec();
    }

    if (proc->state() != QProcess::NotRunning) {
        r.outcome = Outcome::Still_Running;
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
