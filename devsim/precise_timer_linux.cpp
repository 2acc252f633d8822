/*
 * Keeps at most one queue entry per timer: startAt() replaces it, stop() and the destructor remove
 * it, and expire() ends it with the signal.
 */
#include "devsim/precise_timer.h"

#include <ctime>

PreciseTimer::PreciseTimer(QObject *parent) : QObject(parent), m_queue(TimerQueue::acquire()) {}

PreciseTimer::~PreciseTimer() {
    stop();
    TimerQueue::release();
}

qint64 PreciseTimer::nowNs() {
    timespec ts{};
    ::clock_gettime(CLOCK_MONOTONIC, &ts);
    return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

void PreciseTimer::startAt(qint64 deadlineNs) {
    if (m_armed && m_key.first == deadlineNs)
        return;
    stop();
    m_key = m_queue->add(deadlineNs, this);
    m_armed = true;
}

void PreciseTimer::stop() {
    if (m_armed)
        m_queue->remove(m_key);
    m_armed = false;
}

void PreciseTimer::expire() {
    // Cleared first, so that a slot calling startAt() leaves the timer marked as armed.
    m_armed = false;
    Q_EMIT timeout();
}
