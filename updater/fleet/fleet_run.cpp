#include "updater/fleet/fleet_run.h"

#include "updater/sequence/status_texts.h"
#include "updater/sequence/update_request_check.h"

#include <QDir>
#include <QTimer>

namespace tcp48260 {

using ser48260::AutoSequence;

QString outcomeLine(const DeviceOutcome &outcome) {
    return QStringLiteral("%1  INIT : %2  FIRMWARE : %3  PROJECT : %4")
        .arg(outcome.device.name(), ser48260::initStatusText(outcome.init).text,
             ser48260::firmStatusText(outcome.firmware).text, ser48260::projStatusText(outcome.project).text);
}

FleetRun::FleetRun(const QList<FleetDevice> &devices, const ser48260::UpdateRequest &update, int parallel,
                   const ser48260::AutoSettings &settings, QObject *parent)
    : QObject(parent), m_update(update), m_settings(settings), m_parallel(qMax(1, parallel)),
      m_sequences(size_t(devices.size())), m_clocks(size_t(devices.size())),
      m_accounts(size_t(devices.size())) {
    for (const FleetDevice &device : devices) {
        DeviceOutcome outcome;
        outcome.device = device;
        m_outcomes.append(outcome);
    }
}

FleetRun::~FleetRun() {
    cancel();
}

int FleetRun::exitCode() const {
    if (m_cancelled)
        return fleet_exit::Cancelled;
    for (const DeviceOutcome &outcome : m_outcomes)
        if (outcome.exitCode != ser48260::exit_code::Ok)
            return fleet_exit::someFailed;
    return fleet_exit::Ok;
}

void FleetRun::start() {
    if (m_started)
        return;
    m_started = true;
    startNext();
    endIfDone();
}

void FleetRun::startNext() {
    while (!m_cancelled && m_active < m_parallel && m_next < m_outcomes.size()) {
        const int index = m_next++;
        ser48260::UpdateRequest args = m_update;
        args.Port_Arg = m_outcomes[index].device.name();
        args.endpoint = m_outcomes[index].device.endpoint;
        if (!m_update.backupFolder.isEmpty())
            args.backupFolder = QDir(m_update.backupFolder).filePath(m_outcomes[index].device.folderName());
        // Looked at again for each device: an image gone or grown since the start of a long fleet
        // fails the devices after it without a connection, as it failed the whole fleet then.
        const QString files = ser48260::requestProblem(args);
        if (!files.isEmpty()) {
            m_outcomes[index].exitCode = ser48260::exit_code::nothingAsked;
            Q_EMIT problem(index, files);
            Q_EMIT deviceEnded(index);
            continue;
        }
        auto sequence = std::make_unique<AutoSequence>(args, m_settings);
        if (logs) {
            m_accounts[size_t(index)] = logs->begin(m_outcomes[index].device);
            sequence->account = m_accounts[size_t(index)];
        }
        connect(sequence.get(), &AutoSequence::problem, this,
                [this, index](const QString &text) { Q_EMIT problem(index, text); });
        connect(sequence.get(), &AutoSequence::finished, this, [this, index] { sequenceEnded(index); });
        m_clocks[size_t(index)].start();
        ++m_active;
        AutoSequence *started = sequence.get();
        m_sequences[size_t(index)] = std::move(sequence);
        started->Auto_Update();
    }
}

void FleetRun::sequenceEnded(int index) {
    std::unique_ptr<AutoSequence> &sequence = m_sequences[size_t(index)];
    if (!sequence)
        return;
    DeviceOutcome &outcome = m_outcomes[index];
    outcome.init = sequence->Init_Status();
    outcome.firmware = sequence->Firm_Status();
    outcome.project = sequence->Proj_Status();
    outcome.exitCode = sequence->exitCode();
    outcome.seconds = double(m_clocks[size_t(index)].elapsed()) / 1000.0;
    if (sequence->link())
        outcome.retries = sequence->link()->retries.load();
    if (std::shared_ptr<ser48260::UpdateAccount> account = std::move(m_accounts[size_t(index)]))
        FleetLogs::end(*account, outcome.exitCode);
    --m_active;
    // Its link thread and socket go now, not at the end of the fleet; not from inside its own signal.
    sequence.release()->deleteLater();
    if (!m_cancelled)
        Q_EMIT deviceEnded(index);
    startNext();
    endIfDone();
}

void FleetRun::endIfDone() {
    if (m_ended || m_active > 0 || (!m_cancelled && m_next < m_outcomes.size()))
        return;
    m_ended = true;
    const int code = exitCode();
    // Never from inside start(): the caller connects to finished before its loop runs.
    QTimer::singleShot(0, this, [this, code] { Q_EMIT finished(code); });
}

void FleetRun::cancel() {
    if (!m_started || m_ended || m_cancelled)
        return;
    m_cancelled = true;
    // Cancel removes the read-back and ends the link thread before it returns.
    for (std::unique_ptr<AutoSequence> &sequence : m_sequences)
        if (sequence)
            sequence->Cancel();
    endIfDone();
}

} // namespace tcp48260
