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

Q_SIGNALS:
    void stopRequested();
    void dumpRequested();

private:
    bool m_listening = false;
    int m_fd = -1;
    QSocketNotifier *m_notifier = nullptr;
};
