#pragma once

#include "updater/link/link_observer.h"
#include "updater/link/link_settings.h"
#include "updater/link/link_transport.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <functional>
#include <utility>

namespace ser48260 {

// One frame and its answer over a transport, with the link's time-outs. Lives as long as the
// transport and is used on the link thread only.
//
// A frame goes out only on a settled line: once the answer to the frame before was taken whole
// and good, or, after a time-out or a bad answer, once whatever may still come for it has come
// and the line has fallen quiet. So at most one frame is ever waiting for its answer, and a late
// answer to an earlier frame never counts as the answer to the next. An answer later still than
// the allowance shows itself by arriving with a second one on its heels, which voids the exchange.
// (Frames carry no number, so an answer that comes later than that and alone cannot be told.)
class LinkExchange {
public:
    enum class Outcome {
        Good,     // a good data reply, or a positive acknowledgement; a frame sent
        Bad,      // an answer that failed its checks, none in time, a line that never falls quiet
        LineLost, // the line broke; nothing more will come
        Stopped   // the caller asked to stop while waiting
    };

    LinkExchange(LinkTransport &transport, const LinkSettings &settings, std::function<bool()> stop);

    // Settles the line when the last exchange left an answer owed, drops both queues and sends.
    Outcome sendFrame(const QByteArray &frame);
    // Waits for a data reply and decodes it into block (exactly 128 bytes when Good).
    // Whatever is still waiting afterwards is drained.
    Outcome Receive_Block(QByteArray *block);
    // Waits for an acknowledgement and judges it.
    Outcome Wait_Ack();

    // True while an answer to the last frame may still arrive.
    bool answerOwed() const { return m_owed; }
    // The raw text of the last answer, for diagnostics.
    const QByteArray &lastReply() const { return m_last; }
    // True once anything at all came from the device over this exchange's life.
    bool heardDevice() const { return m_heardDevice; }
    // Why the last exchange was not Good.
    LinkFailure failure() const { return m_failure; }
    // A late answer the last sendFrame had to wait out and threw away; empty when none came.
    QByteArray takeDiscarded() { return std::exchange(m_discarded, QByteArray()); }

private:
    LinkTransport &m_transport;
    const LinkSettings &m_settings;
    std::function<bool()> m_stop;
    QByteArray m_last;
    QByteArray m_discarded;
    LinkFailure m_failure = LinkFailure::TimeOut;
    bool m_owed = false;    // the answer to the last frame, or its rest, may still be on its way
    bool m_heard = false;   // some of that answer has arrived
    bool m_suspect = false; // an answer given up for lost may still turn up ahead of the next one
    bool m_heardDevice = false;
    QElapsedTimer m_quiet;  // since the last byte arrived, or since the link gave up waiting

    QByteArray Take(int timeoutMs, int expected = 0);
    Outcome settle();
    Outcome confirm(Outcome out);
    Outcome answered(Outcome out);
    Outcome failed(LinkFailure why, Outcome out = Outcome::Bad);
};

} // namespace ser48260
