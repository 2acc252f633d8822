#pragma once

#include "boot_protocol/device_frames.h"
#include "devsim/device_memory.h"
#include "devsim/fault_plan.h"

#include <QByteArray>
#include <QHash>
#include <QList>

// What a connection does next with the answer to one frame.
struct OutAction {
    enum Kind { Send, Pause, Close };
    Kind kind = Send;
    QByteArray bytes; // Send
    int pauseMs = 0;  // Pause
};

// The boot loader: judges each frame, carries it out on the memory and builds the answer,
// spoiled as the fault plan says. Shared by every connection, so frames are numbered across
// them. No I/O and no clock.
class BootDevice {
public:
    explicit BootDevice(DeviceMemory &memory) : m_memory(memory) {}

    FaultPlan &faults() { return m_faults; }
    void setAckEnd(boot::LineEnd end) { m_ackEnd = end; }
    void setVerbose(bool on) { m_verbose = on; }

    // One frame as received, CR included.
    QList<OutAction> handleFrame(QByteArrayView frame);

    int framesReceived() const { return m_frames; }
    int framesRefused() const { return m_refused; }
    // The well-formed frames answered, by command: what a host asked to read, write and erase.
    int framesOf(quint8 command) const { return m_byCommand.value(command); }

private:
    QByteArray answer(const boot::ParsedFrame &p);

    DeviceMemory &m_memory;
    FaultPlan m_faults;
    boot::LineEnd m_ackEnd = boot::LineEnd::CR;
    bool m_verbose = false;
    int m_frames = 0;
    int m_refused = 0;
    QHash<quint8, int> m_byCommand;
};
