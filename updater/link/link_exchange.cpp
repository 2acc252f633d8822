#include "updater/link/link_exchange.h"

#include "boot_protocol/host_frames.h"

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

bool hasText(const QByteArray &b) {
    return std::any_of(b.begin(), b.end(), [](char c) { return c != '\r' && c != '\n'; });
}

} // namespace

Link_Exchange::Link_Exchange(Link_Transport &transport, const Link_Settings &settings,
                             std::function<bool()> stop)
    : t_(transport), s_(settings), stop_(std::move(stop)) {
    quiet_.start();
}

QByteArray Link_Exchange::Take(int timeoutMs) {
    QByteArray got = t_.receive(timeoutMs);
    if (!got.isEmpty())
        quiet_.restart();
    return got;
}

// Ends one exchange. Only a whole good answer settles the line; after anything else the answer,
// or the rest of it, may still come, and the next frame must wait for it.
Link_Exchange::Outcome Link_Exchange::Answered(Outcome out) {
    if (out == Outcome::Good) {
        owed_ = false;
        return out;
    }
    owed_ = true;
    heard_ = !last_.isEmpty();
    if (!heard_)
        quiet_.restart(); // a late answer is measured from the moment the link gave up
    return out;
}

// An earlier frame's answer was given up for lost, so a good answer now may be that one, with
// this frame's own right behind it: a second answer on its heels makes the exchange count for
// nothing. Checked once, on the first good answer after the loss.
Link_Exchange::Outcome Link_Exchange::Confirm(Outcome out) {
    if (out != Outcome::Good || !suspect_)
        return out;
    suspect_ = false;
    const qsizetype cr = last_.indexOf('\r');
    QByteArray more = cr >= 0 ? last_.mid(cr + 1) : QByteArray();
    more += Take(s_.Settle_Gap_Ms);
    if (!hasText(more))
        return out;
    last_ += more;
    return Outcome::Bad;
}

// Reads and forgets until the line has been quiet long enough: an answer that has begun is over
// after a short gap, one that has not begun gets the late allowance.
Link_Exchange::Outcome Link_Exchange::Settle() {
    QElapsedTimer total;
    total.start();
    for (;;) {
        const qint64 left = (heard_ ? s_.Settle_Gap_Ms : s_.Late_Answer_Ms) - quiet_.elapsed();
        if (left <= 0)
            break;
        if (total.elapsed() >= s_.Settle_Max_Ms)
            return Outcome::Bad;
        if (hasText(Take(int(std::min<qint64>(left, s_.Wait_Slice_Ms)))))
            heard_ = true;
        if (t_.failed())
            return Outcome::Line_Lost;
        if (stop_())
            return Outcome::Stopped;
    }
    if (!heard_)
        suspect_ = true; // given up for lost, but it may yet come
    owed_ = false;
    return Outcome::Good;
}

Link_Exchange::Outcome Link_Exchange::Send_Frame(const QByteArray &frame) {
    if (owed_) {
        const Outcome settled = Settle();
        if (settled != Outcome::Good)
            return settled;
    }
    t_.discard();
    last_.clear();
    owed_ = true;
    heard_ = false;
    if (!t_.send(frame, s_.Send_Timeout_Ms)) {
        quiet_.restart();
        return Outcome::Line_Lost;
    }
    return Outcome::Good;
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
        last_ += Take(int(std::min<qint64>(left, s_.Wait_Slice_Ms)));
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
    out = Confirm(out);
    Take(0);
    t_.discard();
    return Answered(out);
}

Link_Exchange::Outcome Link_Exchange::Wait_Ack() {
    last_.clear();
    QElapsedTimer t;
    t.start();
    // Silence first: nothing has arrived yet.
    while (last_.isEmpty()) {
        const qint64 left = std::min<qint64>(s_.Ack_Silence_Ms, s_.Ack_Total_Ms) - t.elapsed();
        if (left <= 0)
            return Answered(Outcome::Bad);
        last_ += Take(int(std::min<qint64>(left, s_.Wait_Slice_Ms)));
        dropLeadingLineEnds(last_);
        if (t_.failed())
            return Answered(Outcome::Line_Lost);
        if (stop_())
            return Answered(Outcome::Stopped);
    }
    // Then take the answer once the line stays quiet, or at its CR when allowed.
    for (;;) {
        if (last_.size() > s_.Ack_Max_Chars)
            return Answered(Outcome::Bad);
        if (s_.Ack_Ends_On_CR && (last_.endsWith('\r') || last_.endsWith("\r\n")))
            break;
        const QByteArray more = Take(s_.Quiet_Gap_Ms);
        if (t_.failed())
            return Answered(Outcome::Line_Lost);
        if (more.isEmpty())
            break;
        last_ += more;
        if (stop_())
            return Answered(Outcome::Stopped);
        if (t.elapsed() > s_.Ack_Total_Ms)
            return Answered(Outcome::Bad);
    }
    return Answered(Confirm(boot::isAcknowledgement(last_) ? Outcome::Good : Outcome::Bad));
}

} // namespace ser48260
