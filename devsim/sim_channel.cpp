#include "devsim/sim_channel.h"

#include "devsim/precise_timer.h"

Sim_Channel::Sim_Channel(Boot_Device &device, int bytesPerSecond, QObject *parent)
    : QObject(parent), m_device(device), m_timer(new Precise_Timer(this)) {
    if (bytesPerSecond > 0) {
        m_nsPerByte = 1000000000LL / bytesPerSecond;
        // About a millisecond of line per write: fine enough for the host's 10 ms polls.
        m_sliceBytes = qMax(1, bytesPerSecond / 1000);
    }
    connect(m_timer, &Precise_Timer::timeout, this, &Sim_Channel::pump);
}

void Sim_Channel::bytesArrived(const QByteArray &bytes) {
    if (m_closed || bytes.isEmpty())
        return;
    const qint64 now = Precise_Timer::nowNs();
    if (m_nsPerByte == 0) {
        takeInput(bytes);
    } else {
        m_inFree = qMax(m_inFree, now) + m_nsPerByte * bytes.size();
        m_in.push_back(Timed{m_inFree, Out_Action::Send, bytes});
    }
    pump();
}

void Sim_Channel::takeInput(const QByteArray &bytes) {
    for (char c : bytes) {
        m_line.append(c);
        if (c == '\r' || m_line.size() >= Max_Line) {
            const QList<Out_Action> answer = m_device.handleFrame(m_line);
            m_line.clear();
            queueAnswer(answer, Precise_Timer::nowNs());
        }
    }
}

void Sim_Channel::queueAnswer(const QList<Out_Action> &actions, qint64 now) {
    qint64 t = qMax(m_outFree, now);
    for (const Out_Action &a : actions) {
        switch (a.kind) {
        case Out_Action::Send:
            if (m_nsPerByte == 0) {
                m_out.push_back(Timed{t, Out_Action::Send, a.bytes});
                break;
            }
            for (qsizetype i = 0; i < a.bytes.size(); i += m_sliceBytes) {
                const QByteArray slice = a.bytes.mid(i, m_sliceBytes);
                t += m_nsPerByte * slice.size();
                m_out.push_back(Timed{t, Out_Action::Send, slice});
            }
            break;
        case Out_Action::Pause:
            t += qint64(a.pauseMs) * 1000000;
            break;
        case Out_Action::Close:
            m_out.push_back(Timed{t, Out_Action::Close, {}});
            break;
        }
    }
    m_outFree = t;
}

void Sim_Channel::pump() {
    const qint64 now = Precise_Timer::nowNs();
    while (!m_closed && !m_in.empty() && m_in.front().due <= now) {
        const QByteArray bytes = m_in.front().bytes;
        m_in.pop_front();
        takeInput(bytes);
    }
    while (!m_closed && !m_out.empty() && m_out.front().due <= now) {
        const Timed t = m_out.front();
        m_out.pop_front();
        if (t.kind == Out_Action::Close) {
            rawClose();
            markClosed();
        } else {
            rawWrite(t.bytes);
        }
    }
    schedule();
}

void Sim_Channel::schedule() {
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

void Sim_Channel::markClosed() {
    if (m_closed)
        return;
    m_closed = true;
    m_in.clear();
    m_out.clear();
    m_timer->stop();
    Q_EMIT closed();
}
