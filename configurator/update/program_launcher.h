#pragma once

#include <QObject>
#include <QProcessEnvironment>
#include <QStringList>

// Starts an update program and waits, bounded, until it ends. While it waits the windows keep
// repainting but take no input. A program still running when the wait ends is left running, also
// after this object and the configurator are gone.
class ProgramLauncher : public QObject {
    Q_OBJECT
public:
    enum class Outcome { Ended, StillRunning, NotStarted };
    struct Result {
        Outcome outcome = Outcome::NotStarted;
        int exitCode = 0;
        qint64 pid = 0;
        QString error; // why it could not be started
    };

    struct Settings {
        int waitMs = 150000;
        // Put before the arguments; tests use it to make the updaters unattended.
        QStringList leadingArguments;
        QProcessEnvironment Environment = QProcessEnvironment::systemEnvironment();
        // Hold the arguments to the Windows command-line rule and refuse what it cannot carry.
        // Always so on Windows; tests turn it on elsewhere, where the list still goes as a list.
        bool windowsRule = false;
    };

    explicit ProgramLauncher(QObject *parent = nullptr) : QObject(parent) {}

    Settings &settings() { return m_settings; }

    // Each of `Arguments` reaches the program unchanged, with no shell between. On Windows they
    // travel as one command line the program splits again; an argument that line cannot carry
    // is refused before anything starts. `tipo` 0 asks for a normally shown window; the
    // programs here always open their own.
    Result Start_Program(const QString &NomeSW, const QStringList &Arguments, int tipo);

private:
    Settings m_settings;
};
