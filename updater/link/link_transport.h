#pragma once

#include <QByteArray>
#include <QString>

namespace ser48260 {

// The most a transport holds of what the device sent and the link has not taken yet, and the
// most one receive returns: every answer is far shorter, so a device that floods the line costs
// this much memory, not what it sends.
inline constexpr int inputBufferBytes = 4096;

// The line the link talks over: a serial port, or a TCP socket for the Ethernet updater and tests.
// Every call blocks for a bounded time and is used from the link thread only.
class LinkTransport {
public:
    virtual ~LinkTransport() = default;

    // Opens the line; false with a reason when it cannot be used.
    virtual bool open(QString *error) = 0;
    // After a good open: what the line could not do that the log should hear of; empty when all went well.
    virtual QString openRemark() const { return {}; }
    virtual void close() = 0;
    // Drops whatever waits to be sent and whatever arrived unread.
    virtual void discard() = 0;
    // Sends all bytes, waiting at most timeoutMs for them to leave; false when the line failed.
    virtual bool send(const QByteArray &bytes, int timeoutMs) = 0;
    // Waits at most timeoutMs for bytes and returns what arrived (at most inputBufferBytes),
    // possibly nothing.
    virtual QByteArray receive(int timeoutMs) = 0;
    // The same, for a caller that knows `expected` more bytes are due: a line that can may then
    // sleep until they are all there instead of waking for every piece.
    virtual QByteArray receiveExpecting(int expected, int timeoutMs) {
        Q_UNUSED(expected);
        return receive(timeoutMs);
    }
    // True once the line broke (device unplugged, peer gone).
    virtual bool failed() const = 0;
};

} // namespace ser48260
