#pragma once

#include "devsim/boot_device.h"

#include <QByteArray>
#include <QObject>
#include <deque>

class PreciseTimer;

// One connection to the device (the pseudo-terminal or a TCP client): cuts the input into
// frames, hands them to the device, and sends the answers. With a wire speed set, input is
// taken only when it would have finished arriving and output leaves at the line's pace.
class SimChannel : public QObject {
    Q_OBJECT
public:
    // bytesPerSecond 0: no wire emulation.
    SimChannel(BootDevice &device, int bytesPerSecond, QObject *parent = nullptr);

    bool isClosed() const { return m_closed; }
    // How much line time each write carries, with a wire speed set (1 ms unless told).
    void setSliceMs(int ms);

Q_SIGNALS:
    void closed();

protected:
    void bytesArrived(const QByteArray &bytes);
    // Writes what fits; a real line drops what the host does not take in time.
    virtual void rawWrite(const QByteArray &bytes) = 0;
    virtual void rawClose() = 0;
    void markClosed();

private:
    struct Timed {
        qint64 due;
        OutAction::Kind kind;
        QByteArray bytes;
    };
    void pump();
    void takeInput(const QByteArray &bytes);
    void queueAnswer(const QList<OutAction> &actions, qint64 now);
    void schedule();

    static constexpr int maxLine = 4096;

    BootDevice &m_device;
    qint64 m_nsPerByte = 0;
    int m_sliceBytes = 0;
    int m_bytesPerSecond = 0;
    PreciseTimer *m_timer = nullptr;
    std::deque<Timed> m_in;
    std::deque<Timed> m_out;
    qint64 m_inFree = 0;
    qint64 m_outFree = 0;
    QByteArray m_line;
    bool m_closed = false;
};
