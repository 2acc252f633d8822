#include "devsim/timer_queue.h"

#include "devsim/precise_timer.h"

#include <QSocketNotifier>

#include <sys/timerfd.h>
#include <unistd.h>

namespace {

thread_local TimerQueue *queue = nullptr;
thread_local int users = 0;

} // namespace

TimerQueue *TimerQueue::acquire() {
    if (!queue)
        queue = new TimerQueue;
    ++users;
    return queue;
}

void TimerQueue::release() {
    if (--users == 0) {
        delete queue;
        queue = nullptr;
    }
}

TimerQueue::TimerQueue() {
    m_fd = ::timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    if (m_fd < 0)
        qFatal("devsim: timerfd_create failed");
    m_notifier = new QSocketNotifier(m_fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] {
        quint64 expirations = 0;
        if (::read(m_fd, &expirations, sizeof expirations) == sizeof expirations) {
            m_armedAt = -1;
            fire();
        }
    });
}

TimerQueue::~TimerQueue() {
    delete m_notifier;
    ::close(m_fd);
}

TimerQueue::Key TimerQueue::add(qint64 deadlineNs, PreciseTimer *timer) {
    const Key key{deadlineNs, m_order++};
    m_due.emplace(key, timer);
    // While timers fire, the timerfd is armed once at the end, not for every timer armed again.
    if (!m_firingNow && (m_armedAt < 0 || wakeFor(deadlineNs) < m_armedAt))
        arm();
    return key;
}

void TimerQueue::remove(const Key &key) {
    // The timerfd stays armed for a deadline gone: one empty wake costs less than a system call
    // for every stop.
    m_due.erase(key);
}

void TimerQueue::fire() {
    const qint64 now = PreciseTimer::nowNs();
    // Only the timers due at the wake: one that arms itself again for a moment already past waits
    // for the next wake, so the others and the sockets get their turn. A timer stopped or ended
    // by an earlier one's timeout is no longer in the queue and is left out.
    m_firing.clear();
    m_firingNow = true;
    for (auto it = m_due.begin(); it != m_due.end() && it->first.first <= now; ++it)
        m_firing.push_back(it->first);
    for (const Key &key : m_firing) {
        const auto it = m_due.find(key);
        if (it == m_due.end())
            continue;
        PreciseTimer *timer = it->second;
        m_due.erase(it);
        timer->expire();
    }
    m_firingNow = false;
    arm();
}

void TimerQueue::arm() {
    if (m_due.empty())
        return;
    const qint64 deadline = wakeFor(m_due.begin()->first.first);
    if (deadline == m_armedAt)
        return;
    itimerspec spec{};
    spec.it_value.tv_sec = deadline / 1000000000;
    spec.it_value.tv_nsec = deadline % 1000000000;
    // Unarmed, every wire of the loop would wait for ever.
    if (::timerfd_settime(m_fd, TFD_TIMER_ABSTIME, &spec, nullptr) != 0)
        qFatal("devsim: timerfd_settime failed");
    m_armedAt = deadline;
}

qint64 TimerQueue::wakeFor(qint64 deadlineNs) const {
    // With several wires on the loop every wake polls all their sockets; deadlines gathered to a
    // grid take one wake for all that fall into a step, a step late at most, and the deadlines
    // themselves stay where they were, so the lateness does not add up along a reply. One wire
    // alone keeps its exact times.
    if (users > 1)
        deadlineNs = (deadlineNs + gridNs - 1) / gridNs * gridNs;
    // A zero it_value would disarm the timer, so a deadline in the past becomes 1 ns.
    return qMax<qint64>(deadlineNs, 1);
}
