#pragma once

#include <QObject>
#include <QProcessEnvironment>
#include <QStringList>

// Starts an update program and waits, bounded, until it ends. While it waits the windows keep
// repainting but take no input. A program still running when the wait ends is left running, also
// after this object and the configurator are gone.
class Program_Launcher : public QObject {
    Q_OBJECT
public:
    enum class Outcome { Ended, Still_Running, Not_Started };
    struct Result {
        Outcome outcome = Outcome::Not_Started;
        int exitCode = 0;
        qint64 pid = 0;
        QString error; // why it could not be started
    };

    struct Settings {
        int Wait_Ms = 150000;
        // Put before the split command line; tests use it to make the updaters unattended.
        QStringList Leading_Arguments;
        QProcessEnvironment Environment = QProcessEnvironment::systemEnvironment();
    };

    explicit Program_Launcher(QObject *parent = nullptr) : QObject(parent) {}

    Settings &settings() { return settings_; }

    // `Parameter` is split by the updaters' own rule, never by a shell. `tipo` 0 asks for a
    // normally shown window; the programs here always open their own.
    Result Start_Program(const QString &NomeSW, const QString &Parameter, int tipo);

    // The argument list `Parameter` stands for.
    QStringList Arguments_For(const QString &Parameter) const;

private:
    Settings settings_;
};
