#include "devsim/boot_device.h"

#include <cstdio>

using namespace boot;

QByteArray Boot_Device::answer(const Parsed_Frame &p) {
    const Device_Frame &f = p.frame;
    if (p.error != Frame_Error::None)
        return encodeNegative(f.command, m_ackEnd);
    switch (f.command) {
    case Cmd_Read:
        if (f.length >= 1 && f.length <= Block_Size && m_memory.contains(f.area, f.address, f.length))
            return encodeDataReply(m_memory.read(f.area, f.address, f.length));
        break;
    case Cmd_Write:
        if (f.length >= 1 && f.length <= Block_Size && m_memory.contains(f.area, f.address, f.length)) {
            m_memory.write(f.area, f.address, f.data);
            return encodeAcknowledgement(f.command, m_ackEnd);
        }
        break;
    case Cmd_Erase:
        if (f.area == Area_External && f.address == 0 && f.length == 0) {
            m_memory.eraseExternal();
            return encodeAcknowledgement(f.command, m_ackEnd);
        }
        break;
    }
    return encodeNegative(f.command, m_ackEnd);
}

QList<Out_Action> Boot_Device::handleFrame(QByteArrayView frame) {
    const int n = ++m_frames;
    const Parsed_Frame p = parseFrame(frame);
    if (p.error != Frame_Error::None)
        ++m_refused;
    if (m_verbose)
        std::fprintf(stderr, "devsim: frame %d: cmd %02X area %u addr %06X len %u: %s\n", n, p.frame.command,
                     p.frame.area, p.frame.address, p.frame.length, frameErrorText(p.error));

    // Silence and close come before the frame is carried out: the device is gone.
    if (m_faults.closeAt > 0 && n >= m_faults.closeAt)
        return {Out_Action{Out_Action::Close, {}, 0}};
    if (m_faults.silentFrom > 0 && n >= m_faults.silentFrom)
        return {};
    if (m_faults.loseFrame.contains(n))
        return {};

    const QByteArray honest = answer(p);
    const QByteArray reply = Fault_Plan::apply(m_faults.faultFor(n), honest);
    QList<Out_Action> out;
    // Answers leave in order: a late one holds back those of the frames after it.
    const bool acknowledgement = honest.size() != Data_Reply_Len;
    const int late = m_faults.delayFor(n, acknowledgement);
    if (late > 0)
        out.append(Out_Action{Out_Action::Pause, {}, late});
    const QList<QByteArray> pieces = Fault_Plan::split(reply, m_faults.splitPieces);
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        if (i > 0 && m_faults.splitPauseMs > 0)
            out.append(Out_Action{Out_Action::Pause, {}, m_faults.splitPauseMs});
        out.append(Out_Action{Out_Action::Send, pieces[i], 0});
    }
    return out;
}
