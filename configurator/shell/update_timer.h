#pragma once

#include <QObject>

class QTimer;
class VersionQuery;

// The periodic version check: first a minute after it is switched on, then every two hours,
// never two checks at once. The check runs in the background.
class UpdateTimer : public QObject {
    Q_OBJECT
public:
    // `timerOwner` parents the timer `Timer_Update`, so it is found beside the window's controls.
    UpdateTimer(VersionQuery *query, QObject *timerOwner, QObject *parent = nullptr);

    void setIntervals(int firstMs, int repeatMs);
    // On exactly when both settings allow it. Switching on a running timer does not restart its
    // interval; switching it on again waits for the interval it had.
    void setEnabled(bool on);
    bool isChecking() const { return m_checking; }
    QTimer *timer() const { return m_timer; }

Q_SIGNALS:
    void checked(bool newer);

private:
    void Timer_UpdateTimer();
    void onFinished(bool newer);

    VersionQuery *m_query;
    QTimer *m_timer;
    int m_repeatMs = 7200000;
    bool m_wanted = false;
    bool m_checking = false;
};
