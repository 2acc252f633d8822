#pragma once

#include "updater/fleet/device_list.h"
#include "updater/fleet/fleet_logs.h"
#include "updater/sequence/auto_sequence.h"

#include <QElapsedTimer>
#include <QObject>
#include <functional>
#include <memory>
#include <vector>

namespace tcp48260 {

inline constexpr int defaultParallel = 8;

// Exit codes of a fleet beyond the single run's.
namespace fleet_exit {
constexpr int Ok = 0, Cancelled = ser48260::exit_code::Closed, someFailed = 6;
}

// How one device of the fleet ended.
struct DeviceOutcome {
    FleetDevice device;
    int init = 0, firmware = 0, project = 0; // the sequence's status codes
    int exitCode = -1;                       // the single run's; -1 while not ended
    double seconds = 0;
    int retries = 0;
};

// Runs the single-device automatic sequence against every device of a list, at most `parallel`
// at once, on the caller's event loop. Each device has its own sequence and link, so a dead or
// slow one only holds its own slot.
class FleetRun : public QObject {
    Q_OBJECT
public:
    // update names the images and what to do with them; its device is set per device.
    FleetRun(const QList<FleetDevice> &devices, const ser48260::UpdateRequest &update, int parallel,
             const ser48260::AutoSettings &settings = {}, QObject *parent = nullptr);
    ~FleetRun() override;

    // Where each device's account goes; none when null. Not owned; must outlive the run.
    const FleetLogs *logs = nullptr;

    void start();
    // Cancels every running link (their read-backs are removed) and starts no other device.
    void cancel();

    bool isRunning() const { return m_started && !m_ended; }
    const QList<DeviceOutcome> &outcomes() const { return m_outcomes; }
    int exitCode() const;

Q_SIGNALS:
    void deviceEnded(int index);
    // A reason beyond the statuses, for one device.
    void problem(int index, const QString &text);
    void finished(int exitCode);

private:
    void startNext();
    void sequenceEnded(int index);
    void endIfDone();

    const ser48260::UpdateRequest m_update;
    const ser48260::AutoSettings m_settings;
    const int m_parallel;
    QList<DeviceOutcome> m_outcomes;
    std::vector<std::unique_ptr<ser48260::AutoSequence>> m_sequences; // by device; empty when idle
    std::vector<QElapsedTimer> m_clocks;
    std::vector<std::shared_ptr<ser48260::UpdateAccount>> m_accounts; // by device, while it runs
    int m_next = 0;
    int m_active = 0;
    bool m_started = false;
    bool m_cancelled = false;
    bool m_ended = false;
};

// "ADDRESS:PORT  INIT : ...  FIRMWARE : ...  PROJECT : ..." in the window's words.
QString outcomeLine(const DeviceOutcome &outcome);

} // namespace tcp48260
