#pragma once

#include "updater/cmdline/device_share.h"
#include "updater/fleet/device_outcome.h"
#include "updater/fleet/fleet_logs.h"
#include "updater/sequence/auto_sequence.h"

#include <QElapsedTimer>
#include <QObject>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tcp48260 {

inline constexpr int defaultParallel = 8;

// Exit codes of a fleet beyond the single run's.
namespace fleet_exit {
constexpr int Ok = 0, Cancelled = ser48260::exit_code::Closed, someFailed = 6;
}

// Where each wave of a fleet ends: running totals of the `count` devices to run, rising, the last
// one `count`. A total past the list is the list; one that adds no device is dropped.
QList<int> waveEnds(const QList<ser48260::DeviceShare> &waves, int count);

// Runs the single-device automatic sequence against every device of a list that is to be run, at
// most `parallel` at once, on the caller's event loop, wave after wave. Each device has its own
// sequence and link, so a dead or slow one only holds its own slot.
class FleetRun : public QObject {
    Q_OBJECT
public:
    // update names the images and what to do with them; each device is sent its own image.
    FleetRun(const QList<DeviceOutcome> &devices, const ser48260::UpdateRequest &update, int parallel,
             const ser48260::AutoSettings &settings = {}, QObject *parent = nullptr);
    ~FleetRun() override;

    // Where each device's account goes; none when null. Not owned; must outlive the run.
    const FleetLogs *logs = nullptr;
    // Waves as the command line gives them (none: one wave), and how many devices of the list
    // may fail before a next wave is left unstarted (none: no failure).
    QList<ser48260::DeviceShare> waves;
    std::optional<ser48260::DeviceShare> maxFailures;

    void start();
    // Cancels every running link (their read-backs are removed) and starts no other device.
    void cancel();

    bool isRunning() const { return m_started && !m_ended; }
    const QList<DeviceOutcome> &outcomes() const { return m_outcomes; }
    // The devices of each wave, as far as the run went.
    const QList<int> &waveSizes() const { return m_waveSizes; }
    // The failures after the last wave run, when they stopped the run before the next.
    bool stoppedByFailures() const { return m_stoppedByFailures; }
    int failures() const;
    int exitCode() const;

Q_SIGNALS:
    void waveStarted(int wave, int devices);
    void deviceEnded(int index);
    // A reason beyond the statuses, for one device.
    void problem(int index, const QString &text);
    void finished(int exitCode);

private:
    void startNext();
    void sequenceEnded(int index);
    void endIfDone();
    void beginWave();

    const ser48260::UpdateRequest m_update;
    const ser48260::AutoSettings m_settings;
    const int m_parallel;
    QList<DeviceOutcome> m_outcomes;
    QList<int> m_order;    // the devices to run, in the list's order
    QList<int> m_waveEnds; // in m_order
    QList<int> m_waveSizes;
    std::vector<std::unique_ptr<ser48260::AutoSequence>> m_sequences; // by device; empty when idle
    std::vector<QElapsedTimer> m_clocks;
    std::vector<std::shared_ptr<ser48260::UpdateAccount>> m_accounts; // by device, while it runs
    int m_next = 0; // in m_order
    int m_wave = 0; // from 0 into m_waveEnds
    int m_active = 0;
    bool m_started = false;
    bool m_cancelled = false;
    bool m_stoppedByFailures = false;
    bool m_ended = false;
};

} // namespace tcp48260
