/*
 * Carries frames between a host and the device through two queues ordered by due time.
 * bytesArrived() stamps input with the time its last byte would be in, pump() hands what is due to
 * takeInput(), and queueAnswer() turns the device's answer into timed slices and closings that
 * pump() carries out. schedule() then sets the one timer to the earlier of the two queue heads,
 * and its timeout runs pump() again. Without a wire speed input skips its queue, but answers still
 * pass through theirs, so pauses hold.
 */
#include "devsim/sim_channel.h"

#include "devsim/precise_timer.h"

#include <utility>

SimChannel::SimChannel(BootDevice &device, int bytesPerSecond, QObject *parent)
    : QObject(parent), m_device(device), m_timer(new PreciseTimer(this)) {
    m_bytesPerSecond = bytesPerSecond;
    if (bytesPerSecond > 0) {
        // At 11520 bytes per second a byte takes 86805 ns and a slice is 11 bytes.
        m_nsPerByte = 1000000000LL / bytesPerSecond;
        // About a millisecond of line per write: fine enough for the host's 10 ms polls.
        m_sliceBytes = qMax(1, bytesPerSecond / 1000);
    }
    connect(m_timer, &PreciseTimer::timeout, this, &SimChannel::pump);
}

void SimChannel::setSliceMs(int ms) {
    if (m_bytesPerSecond > 0)
        m_sliceBytes = qMax(1, int(qint64(m_bytesPerSecond) * ms / 1000));
}

void SimChannel::bytesArrived(const QByteArray &bytes) {
    if (m_closed || bytes.isEmpty())
        return;
    const qint64 now = PreciseTimer::nowNs();
    if (m_nsPerByte == 0) {
        takeInput(bytes);
    } else {
        // A burst starts when the line is free, but not before now: 9 bytes on an idle line at
        // 86805 ns each are due 781245 ns later.
        m_inFree = qMax(m_inFree, now) + m_nsPerByte * bytes.size();
        m_in.push_back(Timed{m_inFree, OutAction::Send, bytes});
    }
    pump();
}

void SimChannel::takeInput(const QByteArray &bytes) {
    for (char c : bytes) {
        m_line.append(c);
        // A frame ends with its carriage return; the length limit keeps input without one from
        // growing m_line for ever.
        if (c == '\r' || m_line.size() >= maxLine) {
            const QList<OutAction> answer = m_device.handleFrame(m_line);
            m_line.clear();
            queueAnswer(answer, PreciseTimer::nowNs());
        }
    }
}

void SimChannel::queueAnswer(const QList<OutAction> &actions, qint64 now) {
    // Starting after the previous answer keeps answers in order, even when an earlier one holds a
    // long pause.
    qint64 t = qMax(m_outFree, now);
    for (const OutAction &a : actions) {
        switch (a.kind) {
        case OutAction::Send:
            if (m_nsPerByte == 0) {
                m_out.push_back(Timed{t, OutAction::Send, a.bytes});
                break;
            }
            for (qsizetype i = 0; i < a.bytes.size(); i += m_sliceBytes) {
                const QByteArray slice = a.bytes.mid(i, m_sliceBytes);
                t += m_nsPerByte * slice.size();
                m_out.push_back(Timed{t, OutAction::Send, slice});
            }
            break;
        case OutAction::Pause:
            t += qint64(a.pauseMs) * 1000000;
            break;
        case OutAction::Close:
            m_out.push_back(Timed{t, OutAction::Close, {}});
            break;
        }
    }
    m_outFree = t;
}

void SimChannel::pump() {
    const qint64 now = PreciseTimer::nowNs();
    while (!m_closed && !m_in.empty() && m_in.front().due <= now) {
        const QByteArray bytes = m_in.front().bytes;
        m_in.pop_front();
        takeInput(bytes);
    }
    // Slices that fell due together leave in one write: a late wake must not cost a system call
    // for every millisecond of line it slept through.
    QByteArray due;
    while (!m_closed && !m_out.empty() && m_out.front().due <= now) {
        const Timed t = std::move(m_out.front());
        m_out.pop_front();
        if (t.kind == OutAction::Close) {
            // What was due before the Close must go out while the connection is still open.
            if (!due.isEmpty())
                rawWrite(std::exchange(due, QByteArray()));
            rawClose();
            markClosed();
        } else {
            due += t.bytes;
        }
    }
    if (!due.isEmpty() && !m_closed)
        rawWrite(due);
    schedule();
}

void SimChannel::schedule() {
    if (m_closed) {
        m_timer->stop();
        return;
    }
    qint64 next = -1;
    if (!m_in.empty())
        next = m_in.front().due;
    if (!m_out.empty() && (next < 0 || m_out.front().due < next))
        next = m_out.front().due;
    if (next < 0)
        m_timer->stop();
    else
        m_timer->startAt(next);
}

void SimChannel::markClosed() {
    if (m_closed)
        return;
    m_closed = true;
    m_in.clear();
    m_out.clear();
    m_timer->stop();
    Q_EMIT closed();
}
