#pragma once

#include <QObject>

class QSocketNotifier;

// A one-shot timer on the monotonic clock with nanosecond deadlines: millisecond timers
// would add up to a millisecond to every emulated exchange.
class PreciseTimer : public QObject {
    Q_OBJECT
public:
    explicit PreciseTimer(QObject *parent = nullptr);
    ~PreciseTimer() override;

    static qint64 nowNs();
    void startAt(qint64 deadlineNs);
    void stop();

Q_SIGNALS:
    void timeout();

private:
    int m_fd = -1;
    QSocketNotifier *m_notifier = nullptr;
};
