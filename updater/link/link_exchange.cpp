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

// The longest answer any exchange can bring, line ends included. While the line settles, it owes
// at most one; twice that means a device that floods, not one that answers late.
constexpr qsizetype longestAnswer(const LinkSettings &s) {
    return std::max<qsizetype>(boot::dataReplyLen, s.ackMaxChars) + 2;
}

bool hasText(const QByteArray &b) {
    return std::any_of(b.begin(), b.end(), [](char c) { return c != '\r' && c != '\n'; });
}

// An acknowledgement is judged on its characters 3 to 6, so a reply that has not yet brought
// them is still arriving, whatever pause a USB adapter or a TCP peer put into it; its line end
// is no part of them.
bool ackStillArriving(const QByteArray &b) {
    qsizetype n = b.size();
    if (n > 0 && b[n - 1] == '\n')
        --n;
    if (n > 0 && b[n - 1] == '\r')
        --n;
    return n < boot::ackJudgedLen;
}

} // namespace

LinkExchange::LinkExchange(LinkTransport &transport, const LinkSettings &settings, std::function<bool()> stop)
    : m_transport(transport), m_settings(settings), m_stop(std::move(stop)) {
    m_quiet.start();
}

QByteArray LinkExchange::Take(int timeoutMs, int expected) {
    QByteArray got =
        expected > 0 ? m_transport.receiveExpecting(expected, timeoutMs) : m_transport.receive(timeoutMs);
    if (!got.isEmpty()) {
        m_quiet.restart();
        m_heardDevice = true;
    }
    return got;
}

// Ends one exchange. Only a whole good answer settles the line; after anything else the answer,
// or the rest of it, may still come, and the next frame must wait for it.
LinkExchange::Outcome LinkExchange::answered(Outcome out) {
    if (out == Outcome::Good) {
        m_owed = false;
        return out;
    }
    m_owed = true;
    m_heard = !m_last.isEmpty();
    if (!m_heard)
        m_quiet.restart(); // a late answer is measured from the moment the link gave up
    return out;
}

LinkExchange::Outcome LinkExchange::failed(LinkFailure why, Outcome out) {
    m_failure = why;
    return out;
}

// An earlier frame's answer was given up for lost, so a good answer now may be that one, with
// this frame's own right behind it: a second answer on its heels makes the exchange count for
// nothing. Checked once, on the first good answer after the loss.
LinkExchange::Outcome LinkExchange::confirm(Outcome out) {
    if (out != Outcome::Good || !m_suspect)
        return out;
    m_suspect = false;
    const qsizetype cr = m_last.indexOf('\r');
    QByteArray more = cr >= 0 ? m_last.mid(cr + 1) : QByteArray();
    more += Take(m_settings.settleGapMs);
    if (!hasText(more))
        return out;
    m_last += more;
    return failed(LinkFailure::LateReplyDiscarded);
}

// Reads and forgets until the line has been quiet long enough: an answer that has begun is over
// after a short gap, one that has not begun gets the late allowance.
LinkExchange::Outcome LinkExchange::settle() {
    QElapsedTimer total;
    total.start();
    for (;;) {
        const qint64 left = (m_heard ? m_settings.settleGapMs : m_settings.lateAnswerMs) - m_quiet.elapsed();
        if (left <= 0)
            break;
        if (total.elapsed() >= m_settings.settleMaxMs)
            return failed(LinkFailure::LineNeverQuiet);
        const QByteArray late = Take(int(std::min<qint64>(left, m_settings.waitSliceMs)));
        if (hasText(late))
            m_heard = true;
        m_discarded += late;
        if (m_discarded.size() > 2 * longestAnswer(m_settings)) {
            m_discarded.truncate(longestAnswer(m_settings)); // enough to show what it sent
            return failed(LinkFailure::LineNeverQuiet);
        }
        if (m_transport.failed())
            return failed(LinkFailure::LineLost, Outcome::LineLost);
        if (m_stop())
            return Outcome::Stopped;
    }
    if (!m_heard)
        m_suspect = true; // given up for lost, but it may yet come
    m_owed = false;
    return Outcome::Good;
}

LinkExchange::Outcome LinkExchange::sendFrame(const QByteArray &frame) {
    m_discarded.clear();
    if (m_owed) {
        const Outcome settled = settle();
        if (settled != Outcome::Good)
            return settled;
    }
    m_transport.discard();
    m_last.clear();
    m_owed = true;
    m_heard = false;
    if (!m_transport.send(frame, m_settings.sendTimeoutMs)) {
        m_quiet.restart();
        return failed(LinkFailure::LineLost, Outcome::LineLost);
    }
    return Outcome::Good;
}

LinkExchange::Outcome LinkExchange::Receive_Block(QByteArray *block) {
    m_last.clear();
    QElapsedTimer t;
    t.start();
    Outcome out = Outcome::Bad;
    for (;;) {
        if (m_last.size() >= boot::dataReplyLen) {
            const boot::DataReply r = boot::decodeDataReply(m_last);
            if (r.good && block)
                *block = r.data;
            out = r.good ? Outcome::Good
                         : failed(r.data.size() == boot::blockSize ? LinkFailure::BadChecksum
                                                                   : LinkFailure::GarbledReply);
            break;
        }
        const qint64 left = m_settings.replyTimeoutMs - t.elapsed();
        if (left <= 0) {
            failed(hasText(m_last) ? LinkFailure::ShortReply : LinkFailure::TimeOut);
            break;
        }
        // The reply's length is known: one wake for all of it where the line allows.
        m_last += Take(int(std::min<qint64>(left, m_settings.waitSliceMs)),
                       boot::dataReplyLen - int(m_last.size()));
        dropLeadingLineEnds(m_last);
        if (m_last.size() > boot::dataReplyLen + 2) {
            m_last.truncate(boot::dataReplyLen + 2);
            out = failed(LinkFailure::GarbledReply);
            break;
        }
        if (m_transport.failed()) {
            out = failed(LinkFailure::LineLost, Outcome::LineLost);
            break;
        }
        if (m_stop()) {
            out = Outcome::Stopped;
            break;
        }
    }
    out = confirm(out);
    Take(0);
    m_transport.discard();
    return answered(out);
}

LinkExchange::Outcome LinkExchange::Wait_Ack() {
    m_last.clear();
    QElapsedTimer t;
    t.start();
    // Silence first: nothing has arrived yet.
    while (m_last.isEmpty()) {
        const qint64 left = std::min<qint64>(m_settings.ackSilenceMs, m_settings.ackTotalMs) - t.elapsed();
        if (left <= 0)
            return answered(failed(LinkFailure::TimeOut));
        m_last += Take(int(std::min<qint64>(left, m_settings.waitSliceMs)));
        dropLeadingLineEnds(m_last);
        if (m_transport.failed())
            return answered(failed(LinkFailure::LineLost, Outcome::LineLost));
        if (m_stop())
            return answered(Outcome::Stopped);
    }
    // Then take the answer once the line stays quiet, or at its CR when allowed; a reply too short
    // to be judged waits for its rest within the same silence time-out.
    for (;;) {
        if (m_last.size() > m_settings.ackMaxChars) {
            m_last.truncate(m_settings.ackMaxChars);
            return answered(failed(LinkFailure::GarbledReply));
        }
        const bool arriving = ackStillArriving(m_last);
        if (!arriving && m_settings.ackEndsOnCR && (m_last.endsWith('\r') || m_last.endsWith("\r\n")))
            break;
        int wait = m_settings.quietGapMs;
        if (arriving) {
            const qint64 left =
                std::min<qint64>(m_settings.ackSilenceMs, m_settings.ackTotalMs) - t.elapsed();
            if (left <= 0)
                break;
            wait = int(std::min<qint64>(left, m_settings.waitSliceMs));
        }
        const QByteArray more = Take(wait);
        if (m_transport.failed())
            return answered(failed(LinkFailure::LineLost, Outcome::LineLost));
        if (more.isEmpty() && !arriving)
            break;
        m_last += more;
        if (m_stop())
            return answered(Outcome::Stopped);
        if (t.elapsed() > m_settings.ackTotalMs)
            return answered(failed(LinkFailure::GarbledReply));
    }
    if (ackStillArriving(m_last))
        return answered(failed(LinkFailure::ShortReply));
    return answered(confirm(boot::isAcknowledgement(m_last) ? Outcome::Good : failed(LinkFailure::Refusal)));
}

} // namespace ser48260
