#include "shell/update_timer.h"

#include "shell/version_query.h"

#include <QTimer>

UpdateTimer::UpdateTimer(VersionQuery *query, QObject *timerOwner, QObject *parent)
    : QObject(parent), m_query(query), m_timer(new QTimer(timerOwner)) {
    m_timer->setObjectName(QStringLiteral("Timer_Update"));
    m_timer->setInterval(60000);
    connect(m_timer, &QTimer::timeout, this, &UpdateTimer::Timer_UpdateTimer);
    connect(m_query, &VersionQuery::finished, this, &UpdateTimer::onFinished);
}

void UpdateTimer::setIntervals(int firstMs, int repeatMs) {
    m_timer->setInterval(firstMs);
    m_repeatMs = repeatMs;
}

void UpdateTimer::setEnabled(bool on) {
    m_wanted = on;
    if (!on)
        m_timer->stop();
    else if (!m_checking && !m_timer->isActive())
        m_timer->start();
}

void UpdateTimer::Timer_UpdateTimer() {
    m_timer->stop();
    m_checking = true;
    if (!m_query->start()) {
        // A check from the dialog is running; its answer serves the timer too.
        return;
    }
}

void UpdateTimer::onFinished(bool newer) {
    if (!m_checking)
        return;
    m_checking = false;
    Q_EMIT checked(newer);
    m_timer->setInterval(m_repeatMs);
    // Settings switched off during the check keep the timer off.
    if (m_wanted)
        m_timer->start();
}
