#pragma once

#include <QObject>

class QSocketNotifier;

// SIGTERM, SIGINT and SIGUSR1 delivered through the event loop. block() must run in main()
// before any thread starts, so that no thread takes the signals itself.
class SignalWatch : public QObject {
    Q_OBJECT
public:
    static void block();
    explicit SignalWatch(QObject *parent = nullptr);
    ~SignalWatch() override;

Q_SIGNALS:
    void stopRequested();
    void dumpRequested();

private:
    int m_fd = -1;
    QSocketNotifier *m_notifier = nullptr;
};
