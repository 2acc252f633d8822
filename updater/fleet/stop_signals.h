#pragma once

#include <QObject>

class QSocketNotifier;

namespace tcp48260 {

// Ctrl+C and SIGTERM (on Windows the console's break events) delivered through the event loop.
// block() must run first thing in main(), before any thread starts, so that no link thread
// takes the signal itself.
class StopSignals : public QObject {
    Q_OBJECT
public:
    static void block();
    explicit StopSignals(QObject *parent = nullptr);
    ~StopSignals() override;

Q_SIGNALS:
    void stopRequested();

private:
    int m_fd = -1;
    QSocketNotifier *m_notifier = nullptr;
};

} // namespace tcp48260
