/*
 * Turns each received frame into a list of actions for the connection: send bytes, pause or close.
 * The frame is numbered and parsed, carried out on the memory, and only then is its reply spoiled,
 * delayed or cut up. A write whose reply is spoiled has therefore still changed the memory.
 */
#include "devsim/boot_device.h"

#include <cstdio>

using namespace boot;

// A request that fails its checks leaves the switch by `break` and meets the negative reply at the
// end, as an unknown command does.
QByteArray BootDevice::answer(const ParsedFrame &p) {
    const DeviceFrame &f = p.frame;
    if (p.error != FrameError::None)
        return encodeNegative(f.command, m_ackEnd);
    switch (f.command) {
    case CmdRead:
        if (f.length >= 1 && f.length <= blockSize && m_memory.contains(f.area, f.address, f.length))
            return encodeDataReply(m_memory.read(f.area, f.address, f.length));
        break;
    case CmdWrite:
        if (f.length >= 1 && f.length <= blockSize && m_memory.contains(f.area, f.address, f.length)) {
            m_memory.write(f.area, f.address, f.data);
            return encodeAcknowledgement(f.command, m_ackEnd);
        }
        break;
    case CmdErase:
        // Erase is accepted only for the whole external area, written as address 0 and length 0.
        if (f.area == AreaExternal && f.address == 0 && f.length == 0) {
            m_memory.eraseExternal();
            return encodeAcknowledgement(f.command, m_ackEnd);
        }
        break;
    }
    return encodeNegative(f.command, m_ackEnd);
}

QList<OutAction> BootDevice::handleFrame(QByteArrayView frame) {
    // Malformed and lost frames take a number too, so the fault plan's numbers match what the host
    // sent.
    const int n = ++m_frames;
    const ParsedFrame p = parseFrame(frame);
    if (p.error != FrameError::None)
        ++m_refused;
    if (m_verbose)
        std::fprintf(stderr, "devsim: frame %d: cmd %02X area %u addr %06X len %u: %s\n", n, p.frame.command,
                     p.frame.area, p.frame.address, p.frame.length, frameErrorText(p.error));

    // Silence and close come before the frame is carried out: the device is gone.
    if (m_faults.closeAt > 0 && n >= m_faults.closeAt)
        return {OutAction{OutAction::Close, {}, 0}};
    if (m_faults.silentFrom > 0 && n >= m_faults.silentFrom)
        return {};
    // Checked before `answer`, so a lost write leaves the memory unchanged.
    if (m_faults.loseFrame.contains(n))
        return {};

    if (p.error == FrameError::None)
        ++m_byCommand[p.frame.command];
    const QByteArray honest = answer(p);
    // `faultFor` may draw a random number, so it is called once for each reply.
    const QByteArray reply = FaultPlan::apply(m_faults.faultFor(n), honest);
    QList<OutAction> out;
    // Answers leave in order: a late one holds back those of the frames after it.
    const bool acknowledgement = honest.size() != dataReplyLen;
    // The kind of reply is judged by the honest one's length, since a dropped byte would change
    // it. Negative replies count as acknowledgements here.
    const int late = m_faults.delayFor(n, acknowledgement);
    if (late > 0)
        out.append(OutAction{OutAction::Pause, {}, late});
    // Cuts at named characters take precedence: `splitPieces` is then ignored.
    if (!m_faults.cutAfter.isEmpty()) {
        for (const auto &[pause, piece] : m_faults.cut(reply)) {
            if (pause > 0)
                out.append(OutAction{OutAction::Pause, {}, pause});
            out.append(OutAction{OutAction::Send, piece, 0});
        }
        return out;
    }
    const QList<QByteArray> pieces = FaultPlan::split(reply, m_faults.splitPieces);
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        if (i > 0 && m_faults.splitPauseMs > 0)
            out.append(OutAction{OutAction::Pause, {}, m_faults.splitPauseMs});
        out.append(OutAction{OutAction::Send, pieces[i], 0});
    }
    return out;
}
