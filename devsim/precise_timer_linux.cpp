/*
 * Wraps a Linux timerfd in a socket notifier, so that a deadline comes back as a timeout signal
 * from the event loop. nowNs and startAt use the same clock, so a deadline is nowNs plus the wait,
 * and a new startAt replaces the one before.
 */
#include "devsim/precise_timer.h"

#include <QSocketNotifier>

#include <ctime>
#include <sys/timerfd.h>
#include <unistd.h>

PreciseTimer::PreciseTimer(QObject *parent) : QObject(parent) {
    m_fd = ::timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    if (m_fd < 0)
        qFatal("devsim: timerfd_create failed");
    m_notifier = new QSocketNotifier(m_fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] {
        quint64 expirations = 0;
        // Reading clears the descriptor's readiness; left unread, it would wake the loop again and
        // again.
        if (::read(m_fd, &expirations, sizeof expirations) == sizeof expirations)
            Q_EMIT timeout();
    });
}

PreciseTimer::~PreciseTimer() {
    // The notifier goes first because it watches the descriptor closed next.
    delete m_notifier;
    ::close(m_fd);
}

qint64 PreciseTimer::nowNs() {
    timespec ts{};
    ::clock_gettime(CLOCK_MONOTONIC, &ts);
    return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

void PreciseTimer::startAt(qint64 deadlineNs) {
    // A zero it_value would disarm the timer, so a deadline in the past becomes 1 ns.
    deadlineNs = qMax<qint64>(deadlineNs, 1);
    // The interval stays zero, which makes the timer fire once.
    itimerspec spec{};
    spec.it_value.tv_sec = deadlineNs / 1000000000;
    spec.it_value.tv_nsec = deadlineNs % 1000000000;
    ::timerfd_settime(m_fd, TFD_TIMER_ABSTIME, &spec, nullptr);
}

void PreciseTimer::stop() {
    itimerspec spec{};
    ::timerfd_settime(m_fd, 0, &spec, nullptr);
}
