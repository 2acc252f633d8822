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
struct Fake_Device {
    std::mutex m;
    QByteArray program = QByteArray(0x28000, char(0xFF));
    QByteArray external = QByteArray(0x20000, char(0xFF));
    QList<QByteArray> frames;
    bool refuse_open = false;
    int lose_line_at = -1; // frame index at which the line breaks
    int chatter = 0;       // after a write frame, keep sending one byte per receive for ever
    int piece = 0;         // hand answers out in pieces of this many bytes
    std::function<QByteArray(int, const QByteArray &, const QByteArray &)> shape;

    QByteArray answer(const QByteArray &frame) {
        const boot::Parsed_Frame p = boot::parseFrame(frame);
        if (p.error != boot::Frame_Error::None)
            return boot::encodeNegative(p.frame.command);
        QByteArray &mem = p.frame.area == boot::Area_Program ? program : external;
        const qsizetype at = qsizetype(p.frame.address);
        switch (p.frame.command) {
        case boot::Cmd_Read:
            return boot::encodeDataReply(mem.mid(at, boot::Block_Size));
        case boot::Cmd_Write:
            mem.replace(at, p.frame.data.size(), p.frame.data);
            return boot::encodeAcknowledgement(p.frame.command);
        case boot::Cmd_Erase:
            external.fill(char(0xFF));
            return boot::encodeAcknowledgement(p.frame.command);
        }
        return boot::encodeNegative(p.frame.command);
    }
};

class Fake_Device_Transport : public Link_Transport {
public:
    explicit Fake_Device_Transport(std::shared_ptr<Fake_Device> d) : d_(std::move(d)) {}

    bool open(QString *error) override {
        std::lock_guard lock(d_->m);
        if (d_->refuse_open && error)
            *error = QStringLiteral("no such device");
        return !d_->refuse_open;
    }
    void close() override {}
    void discard() override { inbox_.clear(); }
    bool send(const QByteArray &bytes, int) override {
        std::lock_guard lock(d_->m);
        const int index = int(d_->frames.size());
        d_->frames.append(bytes);
        if (index == d_->lose_line_at)
            failed_ = true;
        if (failed_)
            return false;
        QByteArray reply = d_->answer(bytes);
        if (d_->shape)
            reply = d_->shape(index, bytes, reply);
        inbox_ += reply;
        chattering_ = d_->chatter > 0 && bytes.size() > boot::Command_Frame_Len;
        return true;
    }
    QByteArray receive(int timeoutMs) override {
        if (chattering_) {
            QThread::msleep(1);
            return QByteArray(1, '.');
        }
        if (inbox_.isEmpty()) {
            QThread::msleep(ulong(qMax(timeoutMs, 0)));
            return {};
        }
        int piece;
        {
            std::lock_guard lock(d_->m);
            piece = d_->piece;
        }
        const qsizetype n = piece > 0 ? qMin<qsizetype>(piece, inbox_.size()) : inbox_.size();
        const QByteArray out = inbox_.left(n);
        inbox_.remove(0, n);
        return out;
    }
    bool failed() const override { return failed_; }

private:
    std::shared_ptr<Fake_Device> d_;
    QByteArray inbox_;
    bool failed_ = false;
    bool chattering_ = false;
};

} // namespace ser48260::testing
