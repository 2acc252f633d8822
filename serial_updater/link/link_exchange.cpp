#include "link_exchange.h"

#include "host_frames.h"

#include <QElapsedTimer>
#include <algorithm>

namespace ser48260 {

namespace {

// The LF of a reply taken at its CR may arrive after the next frame went out; it belongs to the
// earlier reply, so it must not shift this one.
void dropLeadingLineEnds(QByteArray &b) {
    qsizetype n = 0;
    while (n < b.size() && (b[n] == '\r' || b[n] == '\n'))
        ++n;
    if (n > 0)
        b.remove(0, n);
}

} // namespace

Link_Exchange::Link_Exchange(Link_Transport &transport, const Link_Settings &settings,
                             std::function<bool()> stop)
    : t_(transport), s_(settings), stop_(std::move(stop)) {}

bool Link_Exchange::Send_Frame(const QByteArray &frame) {
    t_.discard();
    return t_.send(frame, s_.Send_Timeout_Ms);
}

Link_Exchange::Outcome Link_Exchange::Receive_Block(QByteArray *block) {
    last_.clear();
    QElapsedTimer t;
    t.start();
    Outcome out = Outcome::Bad;
    for (;;) {
        if (last_.size() >= boot::Data_Reply_Len) {
            const boot::Data_Reply r = boot::decodeDataReply(last_);
            if (r.good && block)
                *block = r.data;
            out = r.good ? Outcome::Good : Outcome::Bad;
            break;
        }
        const qint64 left = s_.Reply_Timeout_Ms - t.elapsed();
        if (left <= 0)
            break;
        last_ += t_.receive(int(std::min<qint64>(left, s_.Wait_Slice_Ms)));
        dropLeadingLineEnds(last_);
        if (t_.failed()) {
            out = Outcome::Line_Lost;
            break;
        }
        if (stop_()) {
            out = Outcome::Stopped;
            break;
        }
    }
    t_.discard();
    return out;
}

Link_Exchange::Outcome Link_Exchange::Wait_Ack() {
    last_.clear();
    QElapsedTimer t;
    t.start();
    // Silence first: nothing has arrived yet.
    while (last_.isEmpty()) {
        const qint64 left = std::min<qint64>(s_.Ack_Silence_Ms, s_.Ack_Total_Ms) - t.elapsed();
        if (left <= 0)
            return Outcome::Bad;
        last_ += t_.receive(int(std::min<qint64>(left, s_.Wait_Slice_Ms)));
        dropLeadingLineEnds(last_);
        if (t_.failed())
            return Outcome::Line_Lost;
        if (stop_())
            return Outcome::Stopped;
    }
    // Then take the answer once the line stays quiet, or at its CR when allowed.
    for (;;) {
        if (last_.size() > s_.Ack_Max_Chars)
            return Outcome::Bad;
        if (s_.Ack_Ends_On_CR && (last_.endsWith('\r') || last_.endsWith("\r\n")))
            break;
        const QByteArray more = t_.receive(s_.Quiet_Gap_Ms);
        if (t_.failed())
            return Outcome::Line_Lost;
        if (more.isEmpty())
            break;
        last_ += more;
        if (stop_())
            return Outcome::Stopped;
        if (t.elapsed() > s_.Ack_Total_Ms)
            return Outcome::Bad;
    }
    return boot::isAcknowledgement(last_) ? Outcome::Good : Outcome::Bad;
}

} // namespace ser48260
