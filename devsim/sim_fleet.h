#pragma once

#include "devsim/sim_options.h"

#include <QList>
#include <QString>
#include <memory>
#include <vector>

class QObject;
class QThread;
class SimServer;

// The devices of one simulator. One thread cannot send the slices of hundreds of wires in time,
// so the devices are served in groups of devicesPerLoop, each group on an event loop of its
// own; the first group stays on the caller's, and its first device answers the control commands.
class SimFleet {
public:
    static constexpr int devicesPerLoop = 64;

    explicit SimFleet(const SimOptions &options);
    ~SimFleet();
    SimFleet(const SimFleet &) = delete;
    SimFleet &operator=(const SimFleet &) = delete;

    // Sets every device up; false with the first reason when one cannot be.
    bool start(QString *error);
    SimServer &first() const { return *m_servers.front(); }
    // One a device, in order.
    QList<quint16> tcpPorts() const { return m_ports; }
    // Writes every device's --dump-* files, each in its own thread.
    bool dumpAll(QString *error) const;

private:
    // Runs work in the thread of the group of device index and waits for it.
    template <typename Work>
    void inLoopOf(int index, Work work) const;

    const SimOptions m_options;
    std::vector<std::unique_ptr<SimServer>> m_servers;
    std::vector<QThread *> m_threads;  // one a group after the first
    std::vector<QObject *> m_contexts; // lives in its thread; work is queued to it
    QList<quint16> m_ports;
};
