#pragma once

#include "link_settings.h"
#include "link_transport.h"

#include <QByteArray>
#include <functional>

namespace ser48260 {

// One frame and its answer over a transport, with the link's time-outs. Used on the link thread.
class Link_Exchange {
public:
    enum class Outcome {
        Good,      // a good data reply, or a positive acknowledgement
        Bad,       // an answer that failed its checks, or none in time
        Line_Lost, // the line broke; nothing more will come
        Stopped    // the caller asked to stop while waiting
    };

    Link_Exchange(Link_Transport &transport, const Link_Settings &settings, std::function<bool()> stop);

    // Both queues are dropped first, so a late answer to an earlier frame never counts.
    bool Send_Frame(const QByteArray &frame);
    // Waits for a data reply and decodes it into block (exactly 128 bytes when Good).
    // Whatever is still waiting afterwards is drained.
    Outcome Receive_Block(QByteArray *block);
    // Waits for an acknowledgement and judges it.
    Outcome Wait_Ack();

    // The raw text of the last answer, for diagnostics.
    const QByteArray &Last_Reply() const { return last_; }

private:
    Link_Transport &t_;
    const Link_Settings &s_;
    std::function<bool()> stop_;
    QByteArray last_;
};

} // namespace ser48260
