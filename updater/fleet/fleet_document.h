#pragma once

#include "updater/cmdline/update_request.h"
#include "updater/fleet/device_outcome.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>

namespace tcp48260 {

// What a fleet run was, beyond its devices: the report's facts of the whole run.
struct FleetFacts {
    QString programVersion;
    QString list;
    QDateTime started, ended;
    bool fw = false, fr = false, pw = false, pr = false;
    FileDigest firmware; // no path when FW is not asked
    QList<int> waves;    // the devices of each wave run
    QString maxFailures; // as given, or empty
    bool stoppedByFailures = false;
    QString resumed; // the report resumed, or empty
    int exitCode = 0;
};

// The fleet's JSON report: the run and one entry a device, in the list's order. Described in
// README.md ("The fleet's report").
QJsonObject fleetDocument(const FleetFacts &facts, const QList<DeviceOutcome> &outcomes);
// A device's entry; a device carried over from a resumed report keeps its entry there.
QJsonObject deviceEntry(const DeviceOutcome &outcome);
// The same report as CSV: a header, then one row a device entry.
QByteArray reportCsv(const QJsonObject &document);

} // namespace tcp48260
