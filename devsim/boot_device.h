#pragma once

#include "boot_protocol/device_frames.h"
#include "devsim/device_memory.h"
#include "devsim/fault_plan.h"

#include <QByteArray>
#include <QList>

// What a connection does next with the answer to one frame.
struct Out_Action {
    enum Kind { Send, Pause, Close };
    Kind kind = Send;
    QByteArray bytes; // Send
    int pauseMs = 0;  // Pause
};

// The boot loader: judges each frame, carries it out on the memory and builds the answer,
// spoiled as the fault plan says. Shared by every connection, so frames are numbered across
// them. No I/O and no clock.
class Boot_Device {
public:
    explicit Boot_Device(Device_Memory &memory) : m_memory(memory) {}

    Fault_Plan &faults() { return m_faults; }
    void setAckEnd(boot::Line_End end) { m_ackEnd = end; }
    void setVerbose(bool on) { m_verbose = on; }

    // One frame as received, CR included.
    QList<Out_Action> handleFrame(QByteArrayView frame);

    int framesReceived() const { return m_frames; }
    int framesRefused() const { return m_refused; }

private:
    QByteArray answer(const boot::Parsed_Frame &p);

    Device_Memory &m_memory;
    Fault_Plan m_faults;
    boot::Line_End m_ackEnd = boot::Line_End::CR;
    bool m_verbose = false;
    int m_frames = 0;
    int m_refused = 0;
};
