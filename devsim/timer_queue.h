#pragma once

#include <QObject>
#include <QtGlobal>
#include <map>
#include <utility>
#include <vector>

class PreciseTimer;
class QSocketNotifier;

// The deadlines of every PreciseTimer of one thread behind one timerfd. A timerfd per wire
// made the event loop wake once per wire and deadline and look at every descriptor each time:
// hundreds of wires cost the square of their number. One wake now serves every wire then due.
class TimerQueue : public QObject {
    Q_OBJECT
public:
    using Key = std::pair<qint64, quint64>; // deadline, order of arming

    // The queue of the calling thread, made with its first timer and ended with its last.
    static TimerQueue *acquire();
    static void release();

    Key add(qint64 deadlineNs, PreciseTimer *timer);
    void remove(const Key &key);

private:
    TimerQueue();
    ~TimerQueue() override;
    void fire();
    void arm();
    qint64 wakeFor(qint64 deadlineNs) const;

    static constexpr qint64 gridNs = 250000;

    int m_fd = -1;
    QSocketNotifier *m_notifier = nullptr;
    std::map<Key, PreciseTimer *> m_due;
    std::vector<Key> m_firing;
    quint64 m_order = 0;
    qint64 m_armedAt = -1;
    bool m_firingNow = false;
};
