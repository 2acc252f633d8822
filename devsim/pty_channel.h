#pragma once

#include "devsim/sim_channel.h"

#include <QString>

class QSocketNotifier;

// The device end of a pseudo-terminal. The simulator keeps the slave open itself, so the
// master never sees a hang-up while no host has the port open.
class PtyChannel : public SimChannel {
    Q_OBJECT
public:
    PtyChannel(BootDevice &device, int bytesPerSecond, QObject *parent = nullptr);
    ~PtyChannel() override;

    bool open(QString *error);
    QString slavePath() const { return m_slavePath; }
    // How often a host opened the slave since the channel opened it itself; -1 when that cannot
    // be watched.
    int hostOpens();

protected:
    void rawWrite(const QByteArray &bytes) override;
    void rawClose() override;

private:
    void readMaster();

    int m_master = -1;
    int m_slave = -1;
    int m_openWatch = -1; // inotify on the slave's node
    int m_hostOpens = 0;
    QString m_slavePath;
    QSocketNotifier *m_notifier = nullptr;
};
