/*
 * Takes a device list through the single-device sequence in waves, with a bounded number of
 * sequences at once. start() computes the wave ends and opens the first wave, and startNext()
 * fills free slots up to the current wave's end. A sequence's finished signal leads to
 * sequenceEnded(), which copies its results, frees the slot and asks for the next device.
 * endIfDone() then decides whether to wait, open another wave or end the run. The public fields
 * waves, maxFailures and logs are read as the run goes, so they must be set before start().
 */
#include "updater/fleet/fleet_run.h"

#include "updater/sequence/update_request_check.h"

#include <QDir>
#include <QTimer>

namespace tcp48260 {

using ser48260::AutoSequence;

// Shares that come to 1, 1 and 5 of 20 devices give 1, 5, 20: the second 1 adds no device, and the
// closing 20 takes the rest. A count of 0 gives an empty list.
QList<int> waveEnds(const QList<ser48260::DeviceShare> &waves, int count) {
    QList<int> ends;
    for (const ser48260::DeviceShare &wave : waves) {
        const int end = qMin(wave.of(count), count);
        if (end > (ends.isEmpty() ? 0 : ends.last()))
            ends.append(end);
    }
    // Waves that stop short of the list leave the rest for one more.
    if (count > 0 && (ends.isEmpty() || ends.last() < count))
        ends.append(count);
    return ends;
}

FleetRun::FleetRun(const QList<DeviceOutcome> &devices, const ser48260::UpdateRequest &update, int parallel,
                   const ser48260::AutoSettings &settings, QObject *parent)
    : QObject(parent), m_update(update), m_settings(settings), m_parallel(qMax(1, parallel)),
      m_outcomes(devices), m_sequences(size_t(devices.size())), m_clocks(size_t(devices.size())),
      m_accounts(size_t(devices.size())) {
    // m_order holds indexes into m_outcomes: with device 1 of three carried over it is 0, 2.
    // Signals carry these list indexes, while m_next and the wave ends are positions in m_order.
    for (int i = 0; i < m_outcomes.size(); ++i)
        if (m_outcomes[i].toRun())
            m_order.append(i);
}

FleetRun::~FleetRun() {
    cancel();
}

int FleetRun::failures() const {
    int failed = 0;
    for (const int index : m_order)
        if (m_outcomes[index].exitCode > 0)
            ++failed;
    return failed;
}

int FleetRun::exitCode() const {
    if (m_cancelled)
        return fleet_exit::Cancelled;
    // Unlike failures(), this looks at the whole list, carried-over devices included.
    for (const DeviceOutcome &outcome : m_outcomes)
        if (!outcome.endedWell())
            return fleet_exit::someFailed;
    return fleet_exit::Ok;
}

void FleetRun::start() {
    if (m_started)
        return;
    m_started = true;
    m_waveEnds = waveEnds(waves, int(m_order.size()));
    beginWave();
    // With no device to run, or each one refused before its sequence began, no finished signal
    // would come to end the run.
    endIfDone();
}

void FleetRun::beginWave() {
    if (m_wave >= m_waveEnds.size())
        return;
    // m_next stands at the previous wave's end here, so ends of 1, 5, 20 give sizes 1, 4, 15.
    const int size = m_waveEnds[m_wave] - m_next;
    m_waveSizes.append(size);
    Q_EMIT waveStarted(m_wave + 1, size);
    startNext();
}

void FleetRun::startNext() {
    const int waveEnd = m_waveEnds.value(m_wave);
    while (!m_cancelled && m_active < m_parallel && m_next < waveEnd) {
        const int index = m_order[m_next++];
        DeviceOutcome &outcome = m_outcomes[index];
        outcome.wave = m_wave + 1;
        ser48260::UpdateRequest args = m_update;
        args.Port_Arg = outcome.device.name();
        args.endpoint = outcome.device.endpoint;
        if (outcome.image.source != DeviceImage::Source::None)
            args.setProjectImage(outcome.image.file.path);
        if (!m_update.backupFolder.isEmpty())
            args.backupFolder = QDir(m_update.backupFolder).filePath(outcome.device.folderName());
        // Looked at again for each device: an image gone or grown since the start of a long fleet
        // fails the devices after it without a connection, as it failed the whole fleet then.
        const QString files = ser48260::requestProblem(args);
        if (!files.isEmpty()) {
            outcome.exitCode = ser48260::exit_code::nothingAsked;
            outcome.problems << files;
            Q_EMIT problem(index, files);
            Q_EMIT deviceEnded(index);
            // m_active was not raised, so the slot stays free for the next device in this same
            // loop.
            continue;
        }
        auto sequence = std::make_unique<AutoSequence>(args, m_settings);
        if (logs) {
            m_accounts[size_t(index)] = logs->begin(outcome.device);
            sequence->account = m_accounts[size_t(index)];
        }
        connect(sequence.get(), &AutoSequence::problem, this, [this, index](const QString &text) {
            m_outcomes[index].problems << text;
            Q_EMIT problem(index, text);
        });
        connect(sequence.get(), &AutoSequence::finished, this, [this, index] { sequenceEnded(index); });
        m_clocks[size_t(index)].start();
        // Counted and stored before Auto_Update(): a sequence that finished inside that call would
        // have sequenceEnded() look for both. The plain pointer is taken because the move empties
        // `sequence`.
        ++m_active;
        AutoSequence *started = sequence.get();
        m_sequences[size_t(index)] = std::move(sequence);
        started->Auto_Update();
    }
}

void FleetRun::sequenceEnded(int index) {
    std::unique_ptr<AutoSequence> &sequence = m_sequences[size_t(index)];
    // An empty slot means this device's end was handled already; going on would lower m_active
    // twice.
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
    if (m_ended || m_active > 0)
        return;
    if (!m_cancelled && m_next < m_waveEnds.value(m_wave))
        return;
    // A wave has ended: the next one starts only while the failures stay within bounds.
    if (!m_cancelled && m_wave + 1 < m_waveEnds.size()) {
        // Failures of all waves so far are measured against the whole list, not against the wave
        // just ended.
        if (maxFailures.value_or(ser48260::DeviceShare{}).exceededBy(failures(), int(m_outcomes.size()))) {
            m_stoppedByFailures = true;
        } else {
            ++m_wave;
            beginWave();
            // When each device of the new wave was refused at once, nothing is left to call back,
            // so that wave is judged here and now.
            if (m_active > 0 || m_next < m_waveEnds.value(m_wave))
                return;
            endIfDone();
            return;
        }
    }
    m_ended = true;
    const int code = exitCode();
    // Never from inside start(): the caller connects to finished before its loop runs.
    QTimer::singleShot(0, this, [this, code] { Q_EMIT finished(code); });
}

void FleetRun::cancel() {
    if (!m_started || m_ended || m_cancelled)
        return;
    // Set before the loop, so that a sequence ending during Cancel() starts no other device and
    // emits no deviceEnded.
    m_cancelled = true;
    // Cancel removes the read-back and ends the link thread before it returns.
    for (std::unique_ptr<AutoSequence> &sequence : m_sequences)
        if (sequence)
            sequence->Cancel();
    // Ends the run now if nothing is active; otherwise the last sequenceEnded() does it.
    endIfDone();
}

} // namespace tcp48260
