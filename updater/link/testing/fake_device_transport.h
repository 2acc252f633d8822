/*
 * Stands in for a boot loader so that link tests need no port. A test and the transport share one
 * FakeDevice: send records the frame, has answer build the honest reply from two memory arrays,
 * lets shape change it and queues it for receive. The mutex guards device state used by both the
 * test and the link thread, while the inbox and the flags belong to the transport.
 */
#pragma once

#include "boot_protocol/device_frames.h"
#include "updater/link/link_transport.h"

#include <QByteArray>
#include <QList>
#include <QThread>
#include <functional>
#include <memory>
#include <mutex>

namespace ser48260::testing {

// A boot loader in memory, answering on the link thread with no wire in between. Tests shape
// its answers through `shape`, which gets the frame's index, the frame and the honest answer.
struct FakeDevice {
    std::mutex m;
    QByteArray program = QByteArray(0x28000, char(0xFF));
    QByteArray external = QByteArray(0x20000, char(0xFF));
    QList<QByteArray> frames;
    bool refuseOpen = false;
    int loseLineAt = -1; // frame index at which the line breaks
    int chatter = 0;     // after a write frame, keep sending one byte per receive for ever
    int piece = 0;       // hand answers out in pieces of this many bytes
    std::function<QByteArray(int, const QByteArray &, const QByteArray &)> shape;

    QByteArray answer(const QByteArray &frame) {
        const boot::ParsedFrame p = boot::parseFrame(frame);
        // A frame that does not parse still gets a refusal, so the link sees a negative answer and
        // not silence.
        if (p.error != boot::FrameError::None)
            return boot::encodeNegative(p.frame.command);
        QByteArray &mem = p.frame.area == boot::AreaProgram ? program : external;
        const qsizetype at = qsizetype(p.frame.address);
        switch (p.frame.command) {
        case boot::CmdRead:
            return boot::encodeDataReply(mem.mid(at, boot::blockSize));
        case boot::CmdWrite:
            mem.replace(at, p.frame.data.size(), p.frame.data);
            return boot::encodeAcknowledgement(p.frame.command);
        case boot::CmdErase:
            external.fill(char(0xFF));
            return boot::encodeAcknowledgement(p.frame.command);
        }
        return boot::encodeNegative(p.frame.command);
    }
};

class FakeDeviceTransport : public LinkTransport {
public:
    explicit FakeDeviceTransport(std::shared_ptr<FakeDevice> d) : m_device(std::move(d)) {}

    bool open(QString *error) override {
        std::lock_guard lock(m_device->m);
        if (m_device->refuseOpen && error)
            *error = QStringLiteral("no such device");
        return !m_device->refuseOpen;
    }
    void close() override {}
    void discard() override { m_inbox.clear(); }
    bool send(const QByteArray &bytes, int) override {
        std::lock_guard lock(m_device->m);
        const int index = int(m_device->frames.size());
        m_device->frames.append(bytes);
        // The frame is recorded before the break, so loseLineAt 4 leaves five frames in the list.
        // The default -1 matches no index, and m_failed stays set for later sends.
        if (index == m_device->loseLineAt)
            m_failed = true;
        if (m_failed)
            return false;
        QByteArray reply = m_device->answer(bytes);
        // Runs with the mutex held, so shape must not lock m itself.
        if (m_device->shape)
            reply = m_device->shape(index, bytes, reply);
        m_inbox += reply;
        m_chattering = m_device->chatter > 0 && bytes.size() > boot::commandFrameLen;
        return true;
    }
    QByteArray receive(int timeoutMs) override {
        if (m_chattering) {
            QThread::msleep(1);
            return QByteArray(1, '.');
        }
        if (m_inbox.isEmpty()) {
            // An empty inbox costs the full wait, as a silent line would. A negative time-out
            // counts as 0, because ulong would turn it into a huge sleep.
            QThread::msleep(ulong(qMax(timeoutMs, 0)));
            return {};
        }
        int piece;
        {
            std::lock_guard lock(m_device->m);
            piece = m_device->piece;
        }
        // With piece 3 an 8-byte answer leaves as 3, 3 and 2 bytes; piece 0 hands it over whole.
        const qsizetype n = piece > 0 ? qMin<qsizetype>(piece, m_inbox.size()) : m_inbox.size();
        const QByteArray out = m_inbox.left(n);
        m_inbox.remove(0, n);
        return out;
    }
    bool failed() const override { return m_failed; }

private:
    std::shared_ptr<FakeDevice> m_device;
    QByteArray m_inbox;
    bool m_failed = false;
    bool m_chattering = false;
};

} // namespace ser48260::testing
