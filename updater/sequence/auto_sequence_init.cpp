#include "updater/sequence/auto_sequence.h"

#include <QFile>
#include <utility>

// INIT of the sequence: the port opening is not enough, the device must answer. Until its first
// answer INIT shows "Waiting..." and the transfer under way is not shown; a device that sends
// nothing ends the run as "Device Not Found", with the phases as they were.
namespace ser48260 {

using namespace phase_status;

int AutoSequence::Init_Status() const {
    const bool answered = m_initStatus == init_status::Waiting && !m_silent && m_link && m_link->deviceAnswered;
    return answered ? init_status::Ok : m_initStatus;
}

int AutoSequence::shownStatus(int status, int atStart) const {
    const bool transfer = status == Writing || status == Reading;
    return Init_Status() == init_status::Waiting && transfer ? atStart : status;
}

// Looked at on every tick of T_Auto, before the end of a transfer is.
void AutoSequence::checkFirstAnswer() {
    if (m_initStatus != init_status::Waiting || m_silent || !m_link)
        return;
    if (m_link->deviceAnswered) {
        m_initStatus = init_status::Ok;
        note(QStringLiteral("The device answered; INIT : %1").arg(initStatusText(m_initStatus).text));
        Show_Status();
        return;
    }
    const bool ended = m_link->State == 0 && m_link->lastResult != Tarm_SER::Running;
    if (!ended && m_listening.elapsed() < m_settings.firstAnswerMs)
        return;
    // The link closes the transfer file before it falls idle; only then is the file ours.
    m_silent = true;
    m_link->Cancel_Transfer();
    m_afterLink = [this] { deviceNotFound(); };
}

void AutoSequence::deviceNotFound() {
    if (!m_readback.isEmpty())
        QFile::remove(std::exchange(m_readback, QString()));
    m_copyFile.reset();
    m_copies.clear();
    m_initStatus = init_status::NotFound;
    m_firmwareStatus = m_firmwareAtStart;
    m_projectStatus = m_projectAtStart;
    const bool tcp = m_args.endpoint.kind == UpdateEndpoint::Kind::Tcp;
    tell(QStringLiteral("No answer from the device on %1: %2 opened, but nothing came back in %3 s; "
                        "is the device on, in boot mode and %4?")
             .arg(m_args.deviceWords(), tcp ? QStringLiteral("the connection") : QStringLiteral("the port"))
             .arg(qMax(1, m_settings.firstAnswerMs / 1000))
             .arg(tcp ? QStringLiteral("at this IP address") : QStringLiteral("on this port")));
    Show_Status();
    End();
}

} // namespace ser48260
