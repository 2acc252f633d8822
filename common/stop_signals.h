#pragma once

#include <QObject>

class QSocketNotifier;

// Ctrl+C, SIGTERM and SIGHUP (on Windows the console's break events) delivered through the event
// loop; with Set::StopAndDump also SIGUSR1, for a program that dumps on request. block() must run
// first thing in main(), before any thread starts, so that no other thread takes a signal itself.
class StopSignals : public QObject {
    Q_OBJECT
public:
    enum class Set { Stop, StopAndDump };

    static void block(Set set = Set::Stop);
    explicit StopSignals(Set set = Set::Stop, QObject *parent = nullptr);
    ~StopSignals() override;

    // False when the system gave no way to hear the signals: they stay blocked, unheard.
    bool listening() const { return m_listening; }
    // The signal behind the last stopRequested: SIGINT, SIGTERM or SIGHUP.
    int lastSignal() const { return m_lastSignal; }
    // "SIGTERM" for SIGTERM; the number for a signal it does not know.
    static QString signalName(int signal);

    // For a program that takes a while to stop cleanly: from now on the next stop signal ends it at
    // once with exitCode, after printing line on standard error and removing removeFile (if any).
    // Call it from the thread that made this object; the other threads keep the signals blocked.
    void endAtOnceOnNext(int exitCode, const QByteArray &line, const QByteArray &removeFile = {});

Q_SIGNALS:
    void stopRequested();
    void dumpRequested();

private:
    bool m_listening = false;
    int m_fd = -1;
    int m_lastSignal = 0;
    QSocketNotifier *m_notifier = nullptr;
};
