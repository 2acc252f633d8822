#include "program_launcher.h"

#include "split_command_line.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QProcess>
#include <QTimer>

namespace {

// Swallows user input everywhere for its lifetime, so the windows repaint but a second click on
// "Update" cannot start another program while one is awaited.
class Input_Blocker : public QObject {
public:
    Input_Blocker() { QCoreApplication::instance()->installEventFilter(this); }
    ~Input_Blocker() override { QCoreApplication::instance()->removeEventFilter(this); }

protected:
    bool eventFilter(QObject *, QEvent *e) override {
        switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Wheel:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::ContextMenu:
        case QEvent::Shortcut:
        case QEvent::ShortcutOverride:
            return true;
        case QEvent::Close:
            // Only the window system's close box; the program's own closes still pass.
            return e->spontaneous();
        default:
            return false;
        }
    }
};

} // namespace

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
