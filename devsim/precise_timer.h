#pragma once

#include "devsim/timer_queue.h"

#include <QObject>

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
    friend class TimerQueue;
    void expire();

    TimerQueue *m_queue;
    TimerQueue::Key m_key;
    bool m_armed = false;
};
