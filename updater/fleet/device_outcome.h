#pragma once

#include "updater/fleet/device_image.h"
#include "updater/fleet/device_list.h"

#include <QJsonObject>
#include <QStringList>

namespace tcp48260 {

// How one device of the fleet ended, or why it was not contacted.
struct DeviceOutcome {
    FleetDevice device;
    DeviceImage image;
    int init = 0, firmware = 0, project = 0; // the sequence's status codes
    int exitCode = -1;                       // the single run's; -1 while not ended, or never started
    double seconds = 0;
    int retries = 0;
    int wave = 0;          // from 1; 0 for a device this run does not contact
    QStringList problems;  // the reasons beyond the statuses, as they came
    // Ended well in the report resumed: not contacted; its entry there is carried over.
    QJsonObject earlier;

    bool isEarlier() const { return !earlier.isEmpty(); }
    bool refused() const { return !image.errors.isEmpty(); }
    // Neither carried over nor refused: the run contacts it.
    bool toRun() const { return !isEarlier() && !refused(); }
    bool notStarted() const { return toRun() && exitCode < 0; }
    bool endedWell() const;
};

// "ADDRESS:PORT  INIT : ...  FIRMWARE : ...  PROJECT : ..." in the window's words; for a device
// not contacted, why not.
QString outcomeLine(const DeviceOutcome &outcome);

} // namespace tcp48260
